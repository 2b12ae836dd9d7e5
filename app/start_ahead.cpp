#include "app/start_ahead.h"

#include <string>
#include <system_error>

#include "app/window_layout.h"
#include "register/rules.h"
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

bool IsLevel(std::string_view caption) {
  for (const char* level : reg::kLevelCaptions) {
    if (caption == level) return true;
  }
  return false;
}

// Measuring a caption finds and opens its face at that scale and renders
// its glyphs, all kept for the form's making and its painting; a line's
// caption in each level it can show, so that a click renders nothing new.
void MeasureCaptions(ui::FontEngine& fonts, double scale) {
  for (const ui::ItemSpec* spec : kCreationOrder) {
    const ui::TFont font = ui::MakeFont(spec->font);
    if (!spec->caption.empty()) fonts.TextExtent(font, spec->caption, scale);
    if (IsLevel(spec->caption)) {
      for (const char* level : reg::kLevelCaptions) fonts.TextExtent(font, level, scale);
    }
    if (spec->kind == ui::ItemKind::MainMenu) MeasureMenu(fonts, spec->menu, scale);
  }
}

// Every face the window's texts are drawn in, looked up before any is
// opened: the lookups' memory is let go in one piece, and the faces and
// glyphs made next take its place.
void ResolveFaces(ui::FontEngine& fonts) {
  const auto resolve = [&fonts](const ui::TFont& font) {
    fonts.Resolve(font.Name, font.Bold, font.Italic);
  };
  for (const ui::ItemSpec* spec : kCreationOrder) {
    if (!spec->caption.empty()) resolve(ui::MakeFont(spec->font));
    if (spec->kind == ui::ItemKind::MainMenu && !spec->menu.empty()) {
      resolve(ui::MakeFont(ui::FontSpec{}));
    }
  }
  fonts.EndLookups();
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
        // Every caption's glyphs are kept now: the faces and the files'
        // pages are let go until a text needs a glyph not yet rendered.
        fonts_.Rest();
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
  ResolveFaces(fonts_);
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
