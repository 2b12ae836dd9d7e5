// Drives the whole program headless with one event at a time and, after
// each, holds it against the reference model and the invariants: every
// register caption is "0" or "1" in its colour, an idle button's down
// state matches its caption, the eleven levels are the model's, nothing
// else on the window moved or changed (captions, colours, boxes, and the
// pixels outside the register's boxes and the menu's corner).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/storm/reference_model.h"
#include "tests/storm/storm_geometry.h"
#include "tests/support/lab_window.h"
#include "ui/text_control.h"

namespace storm {

struct CheckOptions {
  bool pixels = true;  // off by itself when no font draws the digits
  // Sampled pixels outside the register after every event and the whole
  // screen every 2048 events; without it, the whole screen at the end only.
  bool probe_every_event = true;
  // Device pixels per design pixel; whole numbers keep every box on
  // whole device pixels.
  int scale = 1;
  // Runs on the fresh window before the first event: lets a test plant a
  // fault and see the storm catch it.
  std::function<void(app::TForm1&)> plant;
};

class StormRun {
 public:
  explicit StormRun(const CheckOptions& options)
      : window_(options.scale),
        scale_(options.scale),
        geometry_(window_.Form()),
        model_(geometry_),
        pixels_(options.pixels),
        probe_(options.probe_every_event) {
    if (options.plant) options.plant(window_.Form());
    app::TForm1& f = window_.Form();
    lines_ = {f.J, f.SpeedButton1, f.K, f.Q1, f.Q2, f.Q3, f.Q4, f.Q5, f.Q6, f.Q7, f.Q8};
    for (const auto& c : f.Components()) {
      if (const auto* control = dynamic_cast<const ui::TControl*>(c.get())) {
        boxes_.push_back({control, control->BoundsRect()});
      }
      const auto* text = dynamic_cast<const ui::TTextControl*>(c.get());
      if (text != nullptr && !IsLine(text)) {
        texts_.push_back({text, text->Caption(), text->Font().Color});
      }
    }
    // Pixels: the register's boxes and the menu's corner may change; the
    // rest must stay as first painted.
    const ui::HeadlessBackend& s = window_.Screen();
    baseline_ = s.Screen();
    changeable_.assign(baseline_.size(), false);
    auto mark = [&](const ui::TRect& surface) {
      const ui::TRect r = surface.Intersection({0, 0, s.Width(), s.Height()});
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          changeable_[static_cast<std::size_t>(y) * s.Width() + x] = true;
    };
    for (const ui::TTextControl* line : lines_) mark(Device(geometry_.Surface(line->BoundsRect())));
    mark(Device(StormGeometry::kMenuZone));
    for (std::size_t i = 0, step = 401; i < baseline_.size(); i += step) {
      if (!changeable_[i]) probes_.push_back(i);
    }
    for (std::size_t i = 0; i < baseline_.size();) {
      if (changeable_[i]) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < baseline_.size() && !changeable_[end]) ++end;
      fixed_runs_.push_back({i, end - i});
      i = end;
    }
    // Without fonts no digit is drawn: the pixel levels cannot be read.
    if (ShownAt(f.Q1->BoundsRect()) != testing_support::ShownLevel::Zero) pixels_ = false;
  }

  bool PixelChecks() const { return pixels_; }
  bool Ended() const { return model_.Ended(); }
  testing_support::LabWindow& Window() { return window_; }

  // One event through the dispatch path; "" while everything holds,
  // otherwise what broke.
  std::string Step(const ui::InputEvent& e) {
    window_.Send(ToDevice(e));
    model_.Apply(e);
    ++steps_;
    if (!model_.Unmodelled().empty())
      return "the storm sent an event the model has no rule for: " + model_.Unmodelled();
    std::string broken = CheckLines();
    if (broken.empty() && probe_) broken = CheckRest(steps_ % 2048 == 0);
    return broken;
  }

  // The whole screen outside the changeable areas, not just the probes.
  std::string FinalCheck() { return CheckRest(true); }

 private:
  struct Box {
    const ui::TControl* control;
    ui::TRect bounds;
  };
  struct Text {
    const ui::TTextControl* control;
    std::string caption;
    ui::TColor color;
  };
  static constexpr const char* kLineNames[11] = {
      "J (D)", "SpeedButton1 (C)", "K (R)", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8"};

  bool IsLine(const ui::TTextControl* c) const {
    for (const ui::TTextControl* line : lines_)
      if (line == c) return true;
    return false;
  }

  std::string CheckLines() {
    app::TForm1& f = window_.Form();
    if (f.Closed() != model_.Ended()) {
      return f.Closed() ? "the window closed, but no \"Выход\" was chosen"
                        : "\"Выход\" was chosen, but the window is open";
    }
    const ui::TSpeedButton* buttons[3] = {f.J, f.SpeedButton1, f.K};
    const ReferenceModel::Held held[3] = {ReferenceModel::Held::D, ReferenceModel::Held::C,
                                          ReferenceModel::Held::R};
    for (int i = 0; i < 11; ++i) {
      const ui::TTextControl& c = *lines_[i];
      const std::string& caption = c.Caption();
      const std::string name = kLineNames[i];
      if (caption != "0" && caption != "1") return name + " shows \"" + caption + "\"";
      const bool one = caption == "1";
      if (c.Font().Color != (one ? ui::clRed : ui::clBlue)) {
        return name + " shows \"" + caption + "\" in the wrong colour";
      }
      if (one != model_.Level(i)) {
        return name + " shows " + caption + ", the model says " + (model_.Level(i) ? "1" : "0");
      }
      if (i < 3 && model_.Captured() != held[i] && buttons[i]->Down() != one) {
        return name + " is " + (buttons[i]->Down() ? "down" : "up") + " but shows " + caption;
      }
      if (pixels_) {
        const auto shown = ShownAt(c.BoundsRect());
        const auto want =
            one ? testing_support::ShownLevel::One : testing_support::ShownLevel::Zero;
        if (shown != want) return name + "'s pixels do not show " + caption;
      }
    }
    return "";
  }

  std::string CheckRest(bool whole_screen) {
    for (const Box& b : boxes_) {
      if (!(b.control->BoundsRect() == b.bounds))
        return b.control->Name() + " moved or changed size";
    }
    for (const Text& t : texts_) {
      if (t.control->Caption() != t.caption || t.control->Font().Color != t.color) {
        return t.control->Name() + " changed its caption or colour";
      }
    }
    const std::vector<ui::Pixel>& now = window_.Screen().Screen();
    auto differs = [&](std::size_t i) { return now[i] != baseline_[i]; };
    const int w = window_.Screen().Width();
    if (whole_screen) {
      for (const auto& [start, length] : fixed_runs_) {
        if (std::equal(now.begin() + static_cast<std::ptrdiff_t>(start),
                       now.begin() + static_cast<std::ptrdiff_t>(start + length),
                       baseline_.begin() + static_cast<std::ptrdiff_t>(start))) {
          continue;
        }
        for (std::size_t i = start; i < start + length; ++i) {
          if (differs(i)) return PixelMessage(i, w);
        }
      }
    } else {
      for (std::size_t i : probes_) {
        if (differs(i)) return PixelMessage(i, w);
      }
    }
    return "";
  }

  // Which level a box shows in red and blue ink: the same reading as
  // testing_support::LevelAt, straight from the screen buffer (the storm
  // reads eleven boxes after every event).
  testing_support::ShownLevel ShownAt(const ui::TRect& client) const {
    const ui::HeadlessBackend& s = window_.Screen();
    const ui::TRect r =
        Device(geometry_.Surface(client)).Intersection({0, 0, s.Width(), s.Height()});
    int red = 0;
    int blue = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      const ui::Pixel* row = s.Screen().data() + static_cast<std::size_t>(y) * s.Width();
      for (int x = r.left; x < r.right; ++x) {
        const unsigned cr = ui::PixelR(row[x]), cg = ui::PixelG(row[x]), cb = ui::PixelB(row[x]);
        if (cr > 150 && cg < 100 && cb < 100) ++red;
        if (cb > 150 && cr < 100 && cg < 100) ++blue;
      }
    }
    if (red >= 5 && blue == 0) return testing_support::ShownLevel::One;
    if (blue >= 5 && red == 0) return testing_support::ShownLevel::Zero;
    return testing_support::ShownLevel::Unclear;
  }

  ui::TRect Device(const ui::TRect& r) const {
    return {r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_};
  }
  // Storm events are in design pixels of the surface; the window takes
  // device pixels, each event at the centre of its design pixel.
  ui::InputEvent ToDevice(ui::InputEvent e) const {
    e.x = e.x * scale_ + scale_ / 2;
    e.y = e.y * scale_ + scale_ / 2;
    return e;
  }

  static std::string PixelMessage(std::size_t i, int width) {
    return "pixel " + std::to_string(i % width) + "," + std::to_string(i / width) +
           " (device) changed outside the register and the menu";
  }

  testing_support::LabWindow window_;
  int scale_;
  StormGeometry geometry_;
  ReferenceModel model_;
  bool pixels_;
  bool probe_;
  std::array<const ui::TTextControl*, 11> lines_{};
  std::vector<Box> boxes_;
  std::vector<Text> texts_;
  std::vector<ui::Pixel> baseline_;
  std::vector<bool> changeable_;
  std::vector<std::size_t> probes_;
  std::vector<std::pair<std::size_t, std::size_t>> fixed_runs_;  // start, length
  std::size_t steps_ = 0;
};

}  // namespace storm
