// A back end that offers its own pixels gets the frame painted straight into
// them, and a full repaint into new ones when it replaces them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/start.h"
#include "tests/support/lab_window.h"
#include "ui/application.h"
#include "ui/backend.h"

namespace {

// Pixels the back end owns, as a window surface would; "moves" them on
// request, as a surface made anew does.
class SurfaceBackend : public ui::Backend {
 public:
  bool Open(const ui::WindowSpec& spec, std::string& /*error*/) override {
    width_ = spec.size.cx;
    height_ = spec.size.cy;
    memory_ = Fresh();
    return true;
  }
  double Scale() const override { return 1.0; }
  void Present(const ui::Canvas& canvas, const std::vector<ui::TRect>& rects) override {
    presented_from_ = canvas.Data();
    presented_ = rects;
  }
  bool WaitEvent(ui::InputEvent& /*event*/) override { return false; }
  ui::WindowPixels Framebuffer(int width, int height) override {
    if (width != width_ || height != height_) return {};
    return {memory_->data(), made_};
  }

  // The old pixels stay readable, with a copy, so a stray write shows.
  void Replace() {
    old_ = std::move(memory_);
    old_copy_ = *old_;
    memory_ = Fresh();
    ++made_;
  }
  // New pixels in the very memory of the old, as a window system's
  // allocator often gives them.
  void RemakeInPlace() {
    std::fill(memory_->begin(), memory_->end(), kPoison);
    ++made_;
  }
  ui::Pixel At(int x, int y) const { return (*memory_)[static_cast<std::size_t>(y) * width_ + x]; }
  bool AnyUnpainted() const {
    return std::find(memory_->begin(), memory_->end(), kPoison) != memory_->end();
  }
  bool OldUntouched() const { return *old_ == old_copy_; }
  const ui::Pixel* Memory() const { return memory_->data(); }
  const ui::Pixel* PresentedFrom() const { return presented_from_; }
  const std::vector<ui::TRect>& Presented() const { return presented_; }

  // Unpainted pixels, so a missed repaint shows.
  static constexpr ui::Pixel kPoison = ui::MakePixel(255, 0, 255);

 private:
  std::unique_ptr<std::vector<ui::Pixel>> Fresh() const {
    return std::make_unique<std::vector<ui::Pixel>>(static_cast<std::size_t>(width_) * height_,
                                                    kPoison);
  }

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<std::vector<ui::Pixel>> memory_;
  unsigned long made_ = 0;
  std::unique_ptr<std::vector<ui::Pixel>> old_;
  std::vector<ui::Pixel> old_copy_;
  const ui::Pixel* presented_from_ = nullptr;
  std::vector<ui::TRect> presented_;
};

struct Lab {
  Lab() : app(MakeBackend(&backend)) {
    form = &app::Start(app);
    std::string error;
    shown = app.Show(error);
  }
  static std::unique_ptr<ui::Backend> MakeBackend(SurfaceBackend** out) {
    auto b = std::make_unique<SurfaceBackend>();
    *out = b.get();
    return b;
  }
  void Click(ui::TPoint p) {
    for (auto kind : {ui::InputEvent::Kind::MouseDown, ui::InputEvent::Kind::MouseUp}) {
      ui::InputEvent e;
      e.kind = kind;
      e.x = p.x;
      e.y = p.y + form->MenuBarHeight();
      app.Dispatch(e);
    }
  }
  // A client pixel far from the register's buttons: the window's face.
  ui::Pixel Face() const { return backend->At(780, 300 + form->MenuBarHeight()); }

  SurfaceBackend* backend = nullptr;
  ui::TApplication app;
  app::TForm1* form = nullptr;
  bool shown = false;
};

TEST(Framebuffer, FirstFrameIsPaintedIntoTheBackEndsOwnPixels) {
  Lab lab;
  ASSERT_TRUE(lab.shown);
  EXPECT_EQ(lab.backend->PresentedFrom(), lab.backend->Memory());
  EXPECT_EQ(lab.Face(), ui::ColorToPixel(ui::clBtnFace));
  ASSERT_EQ(lab.backend->Presented().size(), 1u);
  const ui::TSize size = lab.form->SurfaceSize();
  EXPECT_EQ(lab.backend->Presented()[0], (ui::TRect{0, 0, size.cx, size.cy}));
}

TEST(Framebuffer, NewPixelsGetTheWholeFrameAndTheOldAreLeftAlone) {
  Lab lab;
  ASSERT_TRUE(lab.shown);
  lab.backend->Replace();
  lab.Click(testing_support::kD);  // D: invalidates only its own box
  EXPECT_EQ(lab.backend->PresentedFrom(), lab.backend->Memory());
  EXPECT_EQ(lab.Face(), ui::ColorToPixel(ui::clBtnFace));
  EXPECT_TRUE(lab.backend->OldUntouched());
  EXPECT_EQ(lab.form->J->Caption(), "1");
}

TEST(Framebuffer, NewPixelsAtTheOldAddressGetTheWholeFrameToo) {
  for (const auto kind : {ui::InputEvent::Kind::Expose, ui::InputEvent::Kind::MouseMove}) {
    Lab lab;
    ASSERT_TRUE(lab.shown);
    lab.backend->RemakeInPlace();
    ui::InputEvent e;
    e.kind = kind;
    lab.app.Dispatch(e);
    lab.Click(testing_support::kD);
    EXPECT_FALSE(lab.backend->AnyUnpainted());
    EXPECT_EQ(lab.Face(), ui::ColorToPixel(ui::clBtnFace));
  }
}

}  // namespace
