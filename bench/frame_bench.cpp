// In-process timings of the paths a user waits for: the first complete
// frame, one click on C through to presented pixels, a full repaint from
// the kept bitmaps, and the decoding of each picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/form1.h"
#include "assets/pictures.h"
#include "bench/headless_lab.h"
#include "ui/canvas.h"
#include "ui/jpeg_image.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A fresh application each time: fonts found, faces opened, glyphs
// rendered, both pictures decoded, every control laid out and painted.  The
// argument is the window's scale in percent.
void BM_FirstFrameCold(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 100.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::optional<HeadlessLab> lab;
    lab.emplace(scale);
    const bool shown = lab->Show();
    const auto end = Clock::now();
    if (!shown) {
      state.SkipWithError("Show failed");
      break;
    }
    state.SetIterationTime(Seconds(start, end));
    lab.reset();  // teardown is not start-up
  }
}
BENCHMARK(BM_FirstFrameCold)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same first frame with the font engine's faces and glyphs already
// cached: a new form (layout, pictures decoded again) painted and presented.
void BM_FirstFrameWarmFonts(benchmark::State& state) {
  HeadlessLab lab;
  if (!lab.Show()) {
    state.SkipWithError("Show failed");
    return;
  }
  ui::HeadlessBackend screen;
  std::string error;
  const ui::TSize size = lab.Form().SurfaceSize();
  ui::WindowSpec spec;
  spec.size = size;
  screen.Open(spec, error);
  for (auto _ : state) {
    const auto start = Clock::now();
    std::optional<app::TForm1> form;
    form.emplace(lab.App());
    ui::Canvas canvas(lab.App().Fonts(), size.cx, size.cy);
    form->InvalidateAll();
    screen.Present(canvas, form->PaintInvalid(canvas));
    const auto end = Clock::now();
    state.SetIterationTime(Seconds(start, end));
    form.reset();
  }
}
BENCHMARK(BM_FirstFrameWarmFonts)->UseManualTime()->Unit(benchmark::kMicrosecond);

bool CIsDown(HeadlessLab& lab) {
  return lab.Form().SpeedButton1->Down();
}

// One click on C with R at "0" taking C to "1": press and release through
// the dispatch path, the shift, and the repaint and present of what changed.
// C is taken back up between timed clicks, untimed.
void BM_ClickC(benchmark::State& state) {
  HeadlessLab lab;
  if (!lab.Show()) {
    state.SkipWithError("Show failed");
    return;
  }
  for (auto _ : state) {
    const long long presented = lab.Screen().PresentedPixels();
    const auto start = Clock::now();
    lab.Click(kButtonC);
    const auto end = Clock::now();
    state.SetIterationTime(Seconds(start, end));
    if (!CIsDown(lab) || lab.Form().SpeedButton1->Caption() != "1" ||
        lab.Screen().PresentedPixels() == presented) {
      state.SkipWithError("the click did not take C to 1");
      break;
    }
    lab.Click(kButtonC);
  }
}
BENCHMARK(BM_ClickC)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same click when the shift changes every stage: the register holds
// 1010..., and D is set to the opposite of Q1 before each clock edge, so
// all eight indicators and C repaint.
void BM_ClickCShiftAll(benchmark::State& state) {
  HeadlessLab lab;
  if (!lab.Show()) {
    state.SkipWithError("Show failed");
    return;
  }
  app::TForm1& form = lab.Form();
  auto prepare = [&] {
    if (CIsDown(lab)) lab.Click(kButtonC);
    const bool d = form.J->Down();
    const bool q1 = form.Q1->Caption() == "1";
    if (d == q1) lab.Click(kButtonD);
  };
  for (int i = 0; i < 8; ++i) {
    prepare();
    lab.Click(kButtonC);
  }
  for (auto _ : state) {
    prepare();
    const std::string q8 = form.Q8->Caption();
    const long long presented = lab.Screen().PresentedPixels();
    const auto start = Clock::now();
    lab.Click(kButtonC);
    const auto end = Clock::now();
    state.SetIterationTime(Seconds(start, end));
    if (form.Q8->Caption() == q8 || lab.Screen().PresentedPixels() == presented) {
      state.SkipWithError("the shift did not change Q8");
      break;
    }
  }
}
BENCHMARK(BM_ClickCShiftAll)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Everything repainted from the kept bitmaps and cached glyphs, as when the
// window is uncovered: an Expose through the dispatch path.  The arguments
// are the window's scale in percent and whether the canvas is the screen
// (1, as the real back end draws into the window's surface) or is copied
// to the test screen on every present (0).
void BM_FullRepaint(benchmark::State& state) {
  HeadlessLab lab(static_cast<double>(state.range(0)) / 100.0, state.range(1) != 0);
  if (!lab.Show()) {
    state.SkipWithError("Show failed");
    return;
  }
  ui::InputEvent expose;
  expose.kind = ui::InputEvent::Kind::Expose;
  for (auto _ : state) {
    lab.Form().InvalidateAll();
    lab.Send(expose);
  }
  state.SetLabel(std::to_string(lab.Screen().Width()) + "x" +
                 std::to_string(lab.Screen().Height()) + " px");
}
BENCHMARK(BM_FullRepaint)
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({100, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_DecodeWorksheet(benchmark::State& state) {
  const auto stream = assets::WorksheetJpeg();
  for (auto _ : state) {
    auto bitmap = ui::DecodeJpeg(stream);
    if (!bitmap) {
      state.SkipWithError("the worksheet does not decode");
      break;
    }
    benchmark::DoNotOptimize(bitmap->pixels.data());
  }
  state.SetLabel(std::to_string(stream.size()) + " bytes");
}
BENCHMARK(BM_DecodeWorksheet)->Unit(benchmark::kMicrosecond);

void BM_DecodeEmblem(benchmark::State& state) {
  const auto stream = assets::EmblemJpeg();
  for (auto _ : state) {
    auto bitmap = ui::DecodeJpeg(stream);
    if (!bitmap) {
      state.SkipWithError("the emblem does not decode");
      break;
    }
    benchmark::DoNotOptimize(bitmap->pixels.data());
  }
  state.SetLabel(std::to_string(stream.size()) + " bytes");
}
BENCHMARK(BM_DecodeEmblem)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
