// The POSIX side of the process (ui/process.h) as POSIX-only code names
// it, and what only such code asks: whether a session bus is there.
#pragma once

#include "ui/process.h"

namespace ui::posix {

using process::CloseOnStopSignal;
using process::EnsureRoomToStart;
using process::FileDescriptorShortage;
using process::NearMemoryLimit;
using process::NoBusOfOurOwn;
using process::OutOfMemory;
using process::ThreadAddressSpace;
using process::WatchStopSignals;

// Whether a session bus is there to connect to: the address in the
// environment, or the user's bus socket in XDG_RUNTIME_DIR.  Without one,
// libdbus would start a bus daemon of its own that outlives the process.
bool SessionBusPresent();

}  // namespace ui::posix
