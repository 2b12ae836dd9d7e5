#include "app/start_ahead.h"

#include <string>
#include <system_error>

#include "app/window_layout.h"
#include "ui/image.h"
#include "ui/jpeg_image.h"
#include "ui/layout.h"
#include "ui/menu.h"
#include "ui/process.h"
#include "ui/resample.h"

namespace app {
namespace {

bool Scarce() {
  // The reading holds a few descriptors at a time; X and SDL want several.
  // A thread takes its stack's address space beside what the reading takes
  // on either thread.
  constexpr int kDescriptors = 16;
  return ui::process::FileDescriptorShortage(kDescriptors) != 0 ||
         ui::process::NearMemoryLimit(ui::process::ThreadAddressSpace());
}

// The captions of a menu and its popups, in the menu bar's font.
void MeasureMenu(ui::FontEngine& fonts, std::span<const ui::MenuItemSpec> items, double scale) {
  const ui::TFont font = ui::MakeFont(ui::FontSpec{});
  for (const ui::MenuItemSpec& item : items) {
    fonts.TextExtent(font, item.caption, scale);
    MeasureMenu(fonts, {item.items, item.count}, scale);
  }
}

// Measuring a caption finds and opens its face at that scale and renders
// its glyphs, all kept for the form's making and its painting.
void MeasureCaptions(ui::FontEngine& fonts, double scale) {
  for (const ui::ItemSpec* spec : kCreationOrder) {
    if (!spec->caption.empty()) fonts.TextExtent(ui::MakeFont(spec->font), spec->caption, scale);
    if (spec->kind == ui::ItemKind::MainMenu) MeasureMenu(fonts, spec->menu, scale);
  }
}

}  // namespace

StartAhead::StartAhead(ui::FontEngine& fonts) : fonts_(fonts) {
  for (const ui::ItemSpec* spec : kCreationOrder) {
    if (spec->kind == ui::ItemKind::Image && spec->picture != nullptr) {
      pictures_.push_back({spec, spec->picture(), std::nullopt, std::nullopt});
    }
  }
  // Where descriptors or address space run short, a thread beside the
  // window's making would take what the window needs (and a thread may not
  // even start): then the reading is done here and now, before the window,
  // as a start without a thread does it (and always where there are none).
  if (ui::process::ThreadsAvailable() && !Scarce()) {
    try {
      thread_ = std::thread([this] {
        Read();
        // The scaled copies are made here only beside the window's opening;
        // without the thread, painting makes them as they are needed.
        if (const double scale = AwaitScale(); scale > 0 && scale != 1) PrepareAt(scale);
        // Every caption's glyphs are kept now.
        fonts_.GiveBackFilePages();
      });
      return;
    } catch (const std::system_error&) {
    }
  }
  Read();
}

StartAhead::~StartAhead() {
  Join();
}

void StartAhead::GiveScale(double scale) {
  {
    const std::lock_guard lock(scale_mutex_);
    if (scale_) return;
    scale_ = scale;
  }
  scale_given_.notify_one();
}

double StartAhead::AwaitScale() {
  std::unique_lock lock(scale_mutex_);
  scale_given_.wait(lock, [this] { return scale_.has_value(); });
  return *scale_;
}

void StartAhead::Join() {
  GiveScale(0);  // none comes any more, if none came
  if (thread_.joinable()) thread_.join();
}

void StartAhead::Read() {
  // fontconfig reads numbers from its configuration, while SDL_Init on the
  // GUI thread switches the process's locale for a moment: this thread
  // keeps the C locale of its own.
  const ui::process::CLocaleOnThisThread c_locale;
  MeasureCaptions(fonts_, 1.0);
  for (Picture& picture : pictures_) picture.bitmap = ui::DecodeJpeg(picture.stream);
}

void StartAhead::PrepareAt(double scale) {
  MeasureCaptions(fonts_, scale);
  // Each picture at the size it is painted at: in its box, below the menu
  // bar.  (Should the two ever differ, painting resamples it again.)
  const ui::TPoint client_origin{0, ui::MenuBar::kHeight};
  for (Picture& picture : pictures_) {
    if (!picture.bitmap) continue;
    const ui::TRect box = ui::TRect::FromSize(picture.spec->left, picture.spec->top,
                                              picture.spec->width, picture.spec->height);
    const ui::TRect device = ui::DeviceRect(
        ui::PictureRect(box, picture.spec->center, {picture.bitmap->width, picture.bitmap->height}),
        client_origin, scale);
    if (device.Width() != picture.bitmap->width || device.Height() != picture.bitmap->height) {
      picture.scaled = ui::Resample(*picture.bitmap, device.Width(), device.Height());
    }
  }
}

void StartAhead::GivePictures(ui::TForm& form) {
  for (Picture& picture : pictures_) {
    if (auto* image = form.Find<ui::TImage>(std::string(picture.spec->name))) {
      image->Picture().Graphic().TakeDecoded(picture.stream, std::move(picture.bitmap),
                                             std::move(picture.scaled));
    }
  }
}

}  // namespace app
