// The process rules of ui/process.h as Windows has them: nothing to do for
// most.  There are no stop signals to watch (closing and the end of the
// session reach SDL as its quit event), no resource limits to make room
// under, no file descriptors to run short of, no session bus that SDL
// could start, and no fontconfig reading numbers beside SDL_Init.
#include <cstdlib>

#include "ui/process.h"
#include "ui/program_name.h"

namespace ui::process {

void WatchStopSignals() {}
void CloseOnStopSignal(void (*)()) {}
NoBusOfOurOwn::NoBusOfOurOwn() {}
NoBusOfOurOwn::~NoBusOfOurOwn() {}
void EnsureRoomToStart(std::size_t) {}

void OutOfMemory() {
  SayLine("out of memory");
  std::_Exit(1);
}

bool NearMemoryLimit(std::size_t) {
  return false;
}

bool ThreadsAvailable() {
  return true;
}

std::size_t ThreadAddressSpace() {
  return 0;
}

long FileDescriptorShortage(int) {
  return 0;
}

CLocaleOnThisThread::CLocaleOnThisThread() {}
CLocaleOnThisThread::~CLocaleOnThisThread() {}

const char* StartedAs() {
  return "";
}

}  // namespace ui::process
