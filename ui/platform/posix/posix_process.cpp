#include "ui/platform/posix/posix_process.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "ui/program_name.h"

namespace ui::process {
namespace {

// A signal arrives with no object to deliver it to: the watcher's one
// setting lives here, guarded so that it is never changed in mid-call.
struct StopSignalWatch {
  std::mutex lock;
  void (*close)() = nullptr;
  bool started = false;
  sigset_t signals{};  // the ones taken, fixed when the watch starts
};

StopSignalWatch& Watch() {
  static StopSignalWatch watch;
  return watch;
}

// The stop signals that are the program's to take: one its parent set to
// be ignored (a shell's background job ignores SIGINT, nohup SIGHUP) stays
// ignored.  SIGHUP is the end of the session or of the terminal the
// program was started from: a close like any other.
sigset_t DefaultStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_DFL) {
      sigaddset(&set, sig);
    }
  }
  return set;
}

void UnblockStopSignals() {
  pthread_sigmask(SIG_UNBLOCK, &Watch().signals, nullptr);
}

// Ends the process by the signal's own default action, so that whoever sent
// it sees the process ended by it.
[[noreturn]] void EndBy(int sig) {
  signal(sig, SIG_DFL);
  UnblockStopSignals();
  raise(sig);
  _exit(128 + sig);
}

void* WatchSignals(void*) {
  const sigset_t set = Watch().signals;
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    StopSignalWatch& watch = Watch();
    std::lock_guard<std::mutex> guard(watch.lock);
    if (watch.close == nullptr) EndBy(sig);
    watch.close();
  }
  return nullptr;
}

void NewHandler() {
  OutOfMemory();
}

// In place before main's first allocation: with memory that short even the
// exception for a failed one could not be made.
[[maybe_unused]] const bool kNewHandlerSet = (std::set_new_handler(NewHandler), true);

bool AddressSpaceLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// glibc gives each further thread a heap of its own, reserving 64 MiB of
// address space for it; under a limit that cannot be had, and the thread
// then takes a page of its own for every allocation (fontconfig's
// configuration is thousands of small ones), runs out halfway and crashes
// inside the library.  Under a limit every thread shares the one heap, so
// a thread costs its stack and nothing more.  Before any thread exists.
[[maybe_unused]] const bool kOneHeapUnderLimit = AddressSpaceLimited() && mallopt(M_ARENA_MAX, 1);

}  // namespace

void WatchStopSignals() {
  StopSignalWatch& watch = Watch();
  if (watch.started) return;
  // Blocked here, before any other thread exists, so every thread inherits
  // the mask and only the watcher takes them.  Children exec'd by the
  // libraries get them back.
  watch.started = true;
  watch.signals = DefaultStopSignals();
  if (sigisemptyset(&watch.signals)) return;
  pthread_sigmask(SIG_BLOCK, &watch.signals, nullptr);
  pthread_atfork(nullptr, nullptr, UnblockStopSignals);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, 256 * 1024);  // it mostly waits
  pthread_t thread;
  const bool watching = pthread_create(&thread, &attr, WatchSignals, nullptr) == 0;
  pthread_attr_destroy(&attr);
  // Without a watcher the default actions are the next best thing.
  if (!watching) UnblockStopSignals();
}

void CloseOnStopSignal(void (*close)()) {
  StopSignalWatch& watch = Watch();
  std::lock_guard<std::mutex> guard(watch.lock);
  watch.close = close;
}

}  // namespace ui::process

namespace ui::posix {

bool SessionBusPresent() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  // libdbus's own next place: the per-user bus of a systemd session.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  const std::string socket = std::string(runtime) + "/bus";
  struct stat st {};
  return lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

}  // namespace ui::posix

namespace ui::process {

NoBusOfOurOwn::NoBusOfOurOwn() {
  if (posix::SessionBusPresent()) {
    // SDL's connection takes one descriptor and then has libdbus read the
    // machine's id, which aborts the process when the file cannot be
    // opened; X's two connections come first.
    constexpr int kWithBus = 4;
    const long limit = FileDescriptorShortage(kWithBus);
    if (limit == 0) return;
    // Where not even X has room, the display's refusal says so.
    if (FileDescriptorShortage(2) == 0) {
      SayLine("the session bus is left out: too few file descriptors (the limit is %ld)", limit);
    }
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) before_ = address;
  }
  // An address of no transport: the connection fails at once, where the
  // default "autolaunch:" would start dbus-launch and a bus daemon that
  // stay until the X server ends.
  set_ = setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
}

NoBusOfOurOwn::~NoBusOfOurOwn() {
  if (!set_) return;
  if (before_) {
    setenv("DBUS_SESSION_BUS_ADDRESS", before_->c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

void EnsureRoomToStart(std::size_t need) {
  // Address space only, never touched: the limits count it, memory is not
  // committed.
  void* room = mmap(nullptr, need, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) OutOfMemory();
  munmap(room, need);
}

void OutOfMemory() {
  // No allocation on the way out: the line is put together on the stack.
  char line[128];
  const int n = std::snprintf(line, sizeof line, "%s: out of memory\n", ProgramName());
  if (n > 0) {
    const ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    (void)written;
  }
  _exit(1);
}

bool NearMemoryLimit(std::size_t more) {
  // What the window still needs after the libraries are loaded: SDL's and
  // Xlib's buffers, the surface, the fonts' glyphs.
  constexpr unsigned long long kHeadroom = 16ull << 20;
  unsigned long long pages = 0;
  unsigned long long resident = 0;
  unsigned long long shared = 0;
  unsigned long long text = 0;
  unsigned long long lib = 0;
  unsigned long long data = 0;
  FILE* statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr) return false;
  const int read = std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &pages, &resident, &shared,
                               &text, &lib, &data);
  std::fclose(statm);
  if (read != 6) return false;
  const unsigned long long page = static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
  const auto near = [&](int resource, unsigned long long used) {
    rlimit limit{};
    return getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           used + more + kHeadroom > limit.rlim_cur;
  };
  return near(RLIMIT_AS, pages * page) || near(RLIMIT_DATA, data * page);
}

bool ThreadsAvailable() {
  return true;
}

void GiveBackFreeMemory() {
  // Every arena, the start's reading thread's too, and the free pages
  // within them, not only those at the top.
  malloc_trim(0);
}

std::size_t ThreadAddressSpace() {
  // The default the C library gives a thread: RLIMIT_STACK's as the
  // process started (8 MiB usually), else its own.
  pthread_attr_t attr;
  std::size_t stack = 0;
  std::size_t guard = 0;
  if (pthread_getattr_default_np(&attr) != 0) return 8u << 20;
  pthread_attr_getstacksize(&attr, &stack);
  pthread_attr_getguardsize(&attr, &guard);
  pthread_attr_destroy(&attr);
  return stack + guard;
}

long FileDescriptorShortage(int count) {
  std::vector<int> opened;
  for (int i = 0; i < count; ++i) {
    // Close-on-exec: another thread may start a program meanwhile.  A
    // closed stderr is no shortage.
    int fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0 && errno == EBADF) fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) break;
    opened.push_back(fd);
  }
  const bool short_of = static_cast<int>(opened.size()) < count;
  for (const int fd : opened) close(fd);
  rlimit limit{};
  if (!short_of || getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  return static_cast<long>(limit.rlim_cur);
}

CLocaleOnThisThread::CLocaleOnThisThread() {
  const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale == static_cast<locale_t>(0)) return;
  own_ = c_locale;
  previous_ = uselocale(c_locale);
}

CLocaleOnThisThread::~CLocaleOnThisThread() {
  if (own_ == nullptr) return;
  uselocale(static_cast<locale_t>(previous_));
  freelocale(static_cast<locale_t>(own_));
}

const char* StartedAs() {
  return program_invocation_short_name;
}

}  // namespace ui::process
