// The process rules of ui/posix_process.h as Windows has them: nothing to
// do.  There are no stop signals to watch (closing and the end of the
// session reach SDL as its quit event), no resource limits to make room
// under, no file descriptors to run short of, and no session bus that SDL
// could start.
#pragma once

#include <cstddef>

namespace ui::posix {

inline void WatchStopSignals() {}
inline void CloseOnStopSignal(void (*)()) {}
class NoBusOfOurOwn {
 public:
  NoBusOfOurOwn() {}
  ~NoBusOfOurOwn() {}
};
inline void EnsureRoomToStart(std::size_t) {}
inline long FileDescriptorShortage(int) {
  return 0;
}
inline bool NearMemoryLimit() {
  return false;
}

}  // namespace ui::posix
