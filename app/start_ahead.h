// The start's reading, done on a thread of its own while the GUI thread
// opens the window: fontconfig's configuration loaded, the window's fonts
// matched, their faces opened and the glyphs of every caption rendered, and
// the pictures decoded.  The thread only reads files and fills the font
// engine's caches and its own list of pictures: it touches no control and
// nothing of the window system.  Finish hands everything to the GUI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/bitmap.h"
#include "ui/font_engine.h"
#include "ui/form.h"

namespace app {

class StartAhead {
 public:
  // Starts the thread; until Finish, `fonts` is the thread's alone.
  explicit StartAhead(ui::FontEngine& fonts);
  ~StartAhead();
  StartAhead(const StartAhead&) = delete;
  StartAhead& operator=(const StartAhead&) = delete;

  // Waits for the thread: the fonts are the caller's again.
  void Join();
  // After Join: gives each picture item of `form` its decoded picture.
  void GivePictures(ui::TForm& form);

 private:
  struct Picture {
    std::string_view name;
    std::span<const std::uint8_t> stream;
    std::optional<ui::Bitmap> bitmap;
  };
  void Read();

  ui::FontEngine& fonts_;
  std::vector<Picture> pictures_;
  std::thread thread_;
};

}  // namespace app
