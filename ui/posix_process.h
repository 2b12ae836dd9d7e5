// The process's side of starting a desktop window on a POSIX system: the
// stop signals, the session bus, and running out of memory.  Beside the SDL
// back end, which calls these before and after it opens its window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ui::posix {

// From now on SIGINT, SIGTERM and SIGHUP end the process at once, whatever
// it is busy with (an X library spinning on an endless authority file
// cannot leave a quit event to nobody).  Call before any thread is started:
// the signals are taken by a watcher thread of their own.
void WatchStopSignals();

// Once the window is up: a stop signal calls `close` on the watcher thread
// instead, which must be safe to call from any thread.  nullptr goes back
// to ending at once.
void CloseOnStopSignal(void (*close)());

// Whether a session bus is there to connect to: the address in the
// environment, or the user's bus socket in XDG_RUNTIME_DIR.  Without one,
// libdbus would start a bus daemon of its own that outlives the process.
bool SessionBusPresent();

// For its lifetime, where no session bus is present, D-Bus clients in this
// process fail at once instead of starting one; the environment is given
// back as it was afterwards.  A present bus is left untouched, unless too
// few file descriptors are spare for the window and it (libdbus ends the
// process then): it is left out too, said in one line.
class NoBusOfOurOwn {
 public:
  NoBusOfOurOwn();
  ~NoBusOfOurOwn();
  NoBusOfOurOwn(const NoBusOfOurOwn&) = delete;
  NoBusOfOurOwn& operator=(const NoBusOfOurOwn&) = delete;

 private:
  bool set_ = false;
  std::optional<std::string> before_;  // the address it hid, if any
};

// From the program's load on, an allocation that cannot be met ends the
// process with one line on stderr saying so, instead of an exception
// nobody can act on.  And where the process cannot have `need` bytes more
// of address space (what starting still takes), this ends it so now: the
// libraries that would fail halfway each fail their own way (an abort in
// xcb, a page of fontconfig errors, a crash).
void EnsureRoomToStart(std::size_t need);

// Says that memory ran out, in one line, and ends the process (status 1).
[[noreturn]] void OutOfMemory();

// Whether the process is within a few MiB of the address space or data size
// it is allowed (`more` bytes more than it takes now): a library that failed
// then most likely failed for memory; a thread that would take `more` has
// no room.
bool NearMemoryLimit(std::size_t more = 0);

// The address space a thread started now takes of its own (its stack and
// guard page): what a check before starting one adds.  Its allocations
// come from the process's one heap wherever address space is limited.
std::size_t ThreadAddressSpace();

// The limit on open files when fewer than `count` more can be opened now,
// else 0: the X library needs two for its connections, libraries that
// cannot have theirs may end the process.
long FileDescriptorShortage(int count);

}  // namespace ui::posix
