// The process's side of a desktop start, whatever the platform: the stop
// signals, the session bus SDL may connect to, room in memory and file
// descriptors, and a C locale for a reading thread.  POSIX systems have
// rules for each (posix_process.cpp); Windows has nothing to do for most
// (win32_process.cpp): closing and the end of the session reach SDL as its
// quit event, and there are no resource limits, no descriptors to run
// short of and no session bus that SDL could start.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ui::process {

// From now on the stop signals (SIGINT, SIGTERM, SIGHUP) end the process at
// once, whatever it is busy with (an X library spinning on an endless
// authority file cannot leave a quit event to nobody).  Call before any
// thread is started: the signals are taken by a watcher thread of their own.
void WatchStopSignals();

// Once the window is up: a stop signal calls `close` on the watcher thread
// instead, which must be safe to call from any thread.  nullptr goes back
// to ending at once.
void CloseOnStopSignal(void (*close)());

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

// Whether the process can start threads at all (a browser page served
// without cross-origin isolation cannot).
bool ThreadsAvailable();

// The address space a thread started now takes of its own (its stack and
// guard page): what a check before starting one adds.  Its allocations
// come from the process's one heap wherever address space is limited.
std::size_t ThreadAddressSpace();

// The limit on open files when fewer than `count` more can be opened now,
// else 0: the X library needs two for its connections, libraries that
// cannot have theirs may end the process.
long FileDescriptorShortage(int count);

// For its lifetime the calling thread reads and writes numbers in the C
// locale, whatever another thread does to the process's locale (SDL_Init
// switches it for a moment).
class CLocaleOnThisThread {
 public:
  CLocaleOnThisThread();
  ~CLocaleOnThisThread();
  CLocaleOnThisThread(const CLocaleOnThisThread&) = delete;
  CLocaleOnThisThread& operator=(const CLocaleOnThisThread&) = delete;

 private:
  void* own_ = nullptr;       // the thread's C locale, if one was made
  void* previous_ = nullptr;  // the locale it had before
};

// Once the start is done and its first frame shown: the memory the start
// used and freed goes back to the system, which the C library would keep
// for reuse otherwise (a seat of a shared server then weighs what the
// running window needs).  Nothing where the system keeps no such reserve.
void GiveBackFreeMemory();

// The name the process was started by, for a line said before the program
// gave its own (program_name.h); empty where the system keeps none.
const char* StartedAs();

}  // namespace ui::process
