// Times one program's start-up from outside, as a user sees it: from exec
// to the first moment its window on the X display shows every given pixel
// in its given colour.  Then reads the process's peak resident memory and
// ends it.
//
//   lab8_startup_probe [--timeout-ms N] [--settle-ms N] [--exe NAME] X,Y,RRGGBB... --
//                      program [args]
//   lab8_startup_probe [--timeout-ms N] --pid PID X,Y,RRGGBB...
//
// With --pid the program is one already started by the caller: the probe
// waits for its finished frame (timed from the probe's own start) and leaves
// it running, for the caller to measure and end.
// X,Y are coordinates in the program's own window: the viewable window of
// the process (by _NET_WM_PID) large enough to hold them all, so that a
// helper window of no size (Wine's owner of the taskbar button) is passed
// over.  With --exe the process measured is not the one started but the
// one running the Windows program NAME, which Wine's launcher starts as a
// process of its own (its first argument the program's path, as Wine
// shows it: "Z:\...\NAME").
// Prints "first_frame_ms <ms> vmhwm_kib <KiB> cpu_ms <ms>" (the CPU time all
// the process's threads had used when the frame was seen); exits 1 on a
// timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
  int x;
  int y;
  unsigned long rgb;
};

bool x_error = false;

// Whether a process has ended: a child of ours is reaped, another one (the
// caller's) is gone or a zombie.
bool Ended(pid_t pid, bool ours) {
  if (ours) return waitpid(pid, nullptr, WNOHANG) == pid;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

int IgnoreError(Display* /*display*/, XErrorEvent* /*event*/) {
  x_error = true;
  return 0;
}

long WindowPid(Display* display, Window window, Atom net_wm_pid) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 1) {
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
  }
  return pid;
}

// The viewable window of the process that holds every probe point,
// searched a few levels deep (a window manager puts clients inside its
// frames).
Window FindWindow(Display* display, Window parent, Atom net_wm_pid, pid_t pid, int min_width,
                  int min_height, int depth) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (WindowPid(display, children[i], net_wm_pid) == pid) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable && attributes.width >= min_width &&
          attributes.height >= min_height) {
        found = children[i];
      }
    } else if (depth > 0) {
      found = FindWindow(display, children[i], net_wm_pid, pid, min_width, min_height, depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The program file a process runs as its first argument names it, the
// folder cut off ('/' or, as Wine shows a Windows program, '\\').
std::string ProgramOf(const std::string& pid) {
  std::ifstream cmdline("/proc/" + pid + "/cmdline");
  std::string first;
  std::getline(cmdline, first, '\0');
  const std::size_t cut = first.find_last_of("/\\");
  return cut == std::string::npos ? first : first.substr(cut + 1);
}

// Whether a process runs in this session: it has the probe's display and
// Wine prefix (when the probe has them), so that the same program started
// elsewhere on the machine (another session, another prefix) is passed
// over.
bool InThisSession(const std::string& pid) {
  std::ifstream environ("/proc/" + pid + "/environ");
  std::set<std::string> variables;
  for (std::string entry; std::getline(environ, entry, '\0');) variables.insert(entry);
  for (const char* name : {"DISPLAY", "WINEPREFIX"}) {
    const char* ours = std::getenv(name);
    if (ours != nullptr && variables.count(std::string(name) + "=" + ours) == 0) return false;
  }
  return true;
}

// The processes of this session running the program `name` (its case
// aside, as Windows names files), but those in `except`.
std::set<pid_t> ProcessesRunning(const std::string& name, const std::set<pid_t>& except = {}) {
  std::set<pid_t> found;
  DIR* dir = opendir("/proc");
  if (dir == nullptr) return found;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
    if (except.count(pid) == 0 && strcasecmp(ProgramOf(entry->d_name).c_str(), name.c_str()) == 0 &&
        InThisSession(entry->d_name)) {
      found.insert(pid);
    }
  }
  closedir(dir);
  return found;
}

bool Shows(Display* display, Window window, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    x_error = false;
    XImage* image = XGetImage(display, window, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    if (image == nullptr || x_error) {
      if (image != nullptr) XDestroyImage(image);
      return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFu;
    XDestroyImage(image);
    if (pixel != p.rgb) return false;
  }
  return true;
}

// CPU time the process's threads have run so far, from the scheduler's
// account: steadier than wall time on a shared machine.  A thread that has
// ended is gone from /proc, so each one's last figure is kept: the caller
// reads them while it waits.
class CpuTime {
 public:
  void Watch(pid_t pid) { task_ = "/proc/" + std::to_string(pid) + "/task"; }
  void Read() {
    if (task_.empty()) return;
    DIR* dir = opendir(task_.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(task_ + "/" + entry->d_name + "/schedstat");
      double ns = 0;
      if (schedstat >> ns) ns_[entry->d_name] = ns;
    }
    closedir(dir);
  }
  double Ms() const {
    double ns = 0;
    for (const auto& [tid, thread_ns] : ns_) ns += thread_ns;
    return ns / 1e6;
  }

 private:
  std::string task_;
  std::map<std::string, double> ns_;
};

long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Whether a process is there and not yet ended (one that is not our child
// stays a zombie until whoever it was given to collects it).
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z';
}

// Ends a process that is not our child (the program Wine's launcher
// started) as a user does, by its window's close box, so that the next
// start finds Wine as a program leaves it; killed if it does not go.
void EndProgram(Display* display, Window window, pid_t pid) {
  if (window != 0) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
  }
  for (int i = 0; i < 1000 && Running(pid); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (Running(pid)) kill(pid, SIGKILL);
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int Usage() {
  std::fprintf(stderr,
               "usage: lab8_startup_probe [--timeout-ms N] [--settle-ms N] [--exe NAME] "
               "X,Y,RRGGBB... -- program [args]\n"
               "       lab8_startup_probe [--timeout-ms N] --pid PID X,Y,RRGGBB...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Probe> probes;
  int timeout_ms = 10000;
  int settle_ms = 200;
  std::string exe;
  pid_t watched = 0;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) {
      timeout_ms = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--settle-ms") == 0 && i + 1 < argc) {
      settle_ms = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--exe") == 0 && i + 1 < argc) {
      exe = argv[++i];
    } else if (std::strcmp(argv[i], "--pid") == 0 && i + 1 < argc) {
      watched = static_cast<pid_t>(std::atol(argv[++i]));
    } else {
      Probe p{};
      char rgb[7] = {};
      if (std::sscanf(argv[i], "%d,%d,%6s", &p.x, &p.y, rgb) != 3) return Usage();
      p.rgb = std::strtoul(rgb, nullptr, 16);
      probes.push_back(p);
    }
  }
  if (probes.empty() || (watched > 0 ? i < argc : i + 1 >= argc)) return Usage();
  char** command = watched > 0 ? nullptr : argv + i + 1;
  const std::string name = command != nullptr ? command[0] : "process " + std::to_string(watched);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "lab8_startup_probe: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  const Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(display);
  // The window must hold every probe point.
  int min_width = 1;
  int min_height = 1;
  for (const Probe& p : probes) {
    min_width = std::max(min_width, p.x + 1);
    min_height = std::max(min_height, p.y + 1);
  }
  // Left over from an earlier start, still ending: not this start's.
  const std::set<pid_t> earlier = exe.empty() ? std::set<pid_t>{} : ProcessesRunning(exe);

  const auto start = Clock::now();
  const pid_t pid = watched > 0 ? watched : fork();
  if (pid == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  if (pid < 0) return 2;
  const bool ours = watched == 0;

  // The process whose window and figures count: the one started, or the
  // Windows program once its process is there.
  pid_t program = exe.empty() ? pid : 0;
  bool launcher_running = true;
  Window window = 0;
  bool shown = false;
  double cpu_ms = -1;
  CpuTime cpu;
  if (program != 0) cpu.Watch(program);
  const auto deadline = start + std::chrono::milliseconds(timeout_ms);
  auto seen = start;
  for (int poll = 0; Clock::now() < deadline; ++poll) {
    if (launcher_running && Ended(pid, ours)) {
      launcher_running = false;
      if (program == pid || (program == 0 && exe.empty())) {
        std::fprintf(stderr, "lab8_startup_probe: %s ended before showing\n", name.c_str());
        return 1;
      }
    }
    if (program == 0) {
      // Reading all of /proc takes a while: a few times a millisecond
      // would take the machine from the program.
      if (poll % 10 == 0) {
        const std::set<pid_t> found = ProcessesRunning(exe, earlier);
        if (!found.empty()) {
          program = *found.begin();
          cpu.Watch(program);
        }
      }
    } else if (program != pid && !Running(program)) {
      std::fprintf(stderr, "lab8_startup_probe: %s ended before showing\n", exe.c_str());
      if (launcher_running) End(pid);
      return 1;
    }
    cpu.Read();
    if (program != 0 && window == 0) {
      window = FindWindow(display, root, net_wm_pid, program, min_width, min_height, 3);
    }
    if (window != 0) {
      if (Shows(display, window, probes)) {
        seen = Clock::now();
        cpu.Read();
        cpu_ms = cpu.Ms();
        shown = true;
        break;
      }
      // The window may have been replaced or unmapped meanwhile.
      if (x_error) window = 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const auto end = [&] {
    if (program != 0 && program != pid) EndProgram(display, window, program);
    if (launcher_running && ours) End(pid);
  };
  if (!shown) {
    std::fprintf(stderr, "lab8_startup_probe: %s showed no finished frame in %d ms\n", name.c_str(),
                 timeout_ms);
    end();
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  const long peak = PeakResidentKib(program);
  end();
  XCloseDisplay(display);
  std::printf("first_frame_ms %.2f vmhwm_kib %ld cpu_ms %.2f\n",
              std::chrono::duration<double, std::milli>(seen - start).count(), peak, cpu_ms);
  return 0;
}
