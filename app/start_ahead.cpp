#include "app/start_ahead.h"

#include <clocale>
#include <string>
#include <system_error>

#include "app/window_layout.h"
#include "ui/image.h"
#include "ui/jpeg_image.h"
#include "ui/layout.h"
#if defined(__unix__)
#if defined(_WIN32)
#include "ui/win32_process.h"
#else
#include "ui/posix_process.h"
#endif
#endif

namespace app {
namespace {

bool Scarce() {
#if defined(__unix__)
  // The reading holds a few descriptors at a time; X and SDL want several.
  constexpr int kDescriptors = 16;
  return ui::posix::FileDescriptorShortage(kDescriptors) != 0 || ui::posix::NearMemoryLimit();
#else
  return false;
#endif
}

// The captions of a menu and its popups, in the menu bar's font.
void MeasureMenu(ui::FontEngine& fonts, std::span<const ui::MenuItemSpec> items) {
  const ui::TFont font = ui::MakeFont(ui::FontSpec{});
  for (const ui::MenuItemSpec& item : items) {
    fonts.TextExtent(font, item.caption);
    MeasureMenu(fonts, {item.items, item.count});
  }
}

}  // namespace

StartAhead::StartAhead(ui::FontEngine& fonts) : fonts_(fonts) {
  for (const ui::ItemSpec* spec : kCreationOrder) {
    if (spec->kind == ui::ItemKind::Image && spec->picture != nullptr) {
      pictures_.push_back({spec->name, spec->picture(), std::nullopt});
    }
  }
  // Where descriptors or address space run short, a thread beside the
  // window's making would take what the window needs (and a thread may not
  // even start): then the reading is done here and now, before the window,
  // as a start without a thread does it.
  if (!Scarce()) {
    try {
      thread_ = std::thread([this] { Read(); });
      return;
    } catch (const std::system_error&) {
    }
  }
  Read();
}

StartAhead::~StartAhead() {
  Join();
}

void StartAhead::Join() {
  if (thread_.joinable()) thread_.join();
}

void StartAhead::Read() {
  // fontconfig reads numbers from its configuration, while SDL_Init on the
  // GUI thread switches the process's locale for a moment: this thread
  // keeps the C locale of its own.  (Windows has no fontconfig.)
#if !defined(_WIN32)
  const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const locale_t previous = c_locale != static_cast<locale_t>(0) ? uselocale(c_locale) : 0;
#endif
  // Measuring a caption finds and opens its face and renders its glyphs,
  // all kept for the form's making and its first painting.
  for (const ui::ItemSpec* spec : kCreationOrder) {
    if (!spec->caption.empty()) fonts_.TextExtent(ui::MakeFont(spec->font), spec->caption);
    if (spec->kind == ui::ItemKind::MainMenu) MeasureMenu(fonts_, spec->menu);
  }
  for (Picture& picture : pictures_) picture.bitmap = ui::DecodeJpeg(picture.stream);
#if !defined(_WIN32)
  if (c_locale != static_cast<locale_t>(0)) {
    uselocale(previous);
    freelocale(c_locale);
  }
#endif
}

void StartAhead::GivePictures(ui::TForm& form) {
  for (Picture& picture : pictures_) {
    if (auto* image = form.Find<ui::TImage>(std::string(picture.name))) {
      image->Picture().Graphic().TakeDecoded(picture.stream, std::move(picture.bitmap));
    }
  }
}

}  // namespace app
