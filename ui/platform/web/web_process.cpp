// The process rules of ui/process.h in a browser page: nothing to do for
// most.  A page has no stop signals, no resource limits, no file
// descriptors to run short of and no session bus; and no threads, which
// need headers a plain static server does not send (cross-origin
// isolation): the start's reading runs inline.
#include <cstdlib>

// The classes' fields are the POSIX side's: a page uses none of them.
#pragma clang diagnostic ignored "-Wunused-private-field"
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
  return false;
}

std::size_t ThreadAddressSpace() {
  return 0;
}

long FileDescriptorShortage(int) {
  return 0;
}

CLocaleOnThisThread::CLocaleOnThisThread() {}
CLocaleOnThisThread::~CLocaleOnThisThread() {}

void GiveBackFreeMemory() {}

const char* StartedAs() {
  return "";
}

}  // namespace ui::process
