// The start's reading, done on a thread of its own while the GUI thread
// opens the window: fontconfig's configuration loaded, the window's fonts
// matched, their faces opened and the glyphs of every caption rendered, and
// the pictures decoded; then, once the window's scale is known, the same
// glyphs rendered and the pictures resampled at that scale.  The thread
// only reads files and fills the font engine's caches and its own list of
// pictures: it touches no control and nothing of the window system.  Join
// hands everything to the GUI thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/bitmap.h"
#include "ui/fonts/font_engine.h"
#include "ui/form.h"
#include "ui/layout.h"

namespace app {

class StartAhead {
 public:
  // Starts the thread; until Finish, `fonts` is the thread's alone.
  explicit StartAhead(ui::FontEngine& fonts);
  ~StartAhead();
  StartAhead(const StartAhead&) = delete;
  StartAhead& operator=(const StartAhead&) = delete;

  // From the GUI thread, once the window's scale is fixed (0: no window).
  void GiveScale(double scale);
  // Waits for the thread: the fonts are the caller's again.
  void Join();
  // After Join: gives each picture item of `form` its decoded picture.
  void GivePictures(ui::TForm& form);

 private:
  struct Picture {
    const ui::ItemSpec* spec;
    std::span<const std::uint8_t> stream;
    std::optional<ui::Bitmap> bitmap;
    std::optional<ui::Bitmap> scaled;
  };
  void Read();
  double AwaitScale();
  void PrepareAt(double scale);

  ui::FontEngine& fonts_;
  std::vector<Picture> pictures_;
  std::mutex scale_mutex_;
  std::condition_variable scale_given_;
  std::optional<double> scale_;
  std::thread thread_;
};

}  // namespace app
