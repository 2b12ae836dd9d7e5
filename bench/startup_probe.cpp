// Times one program's start-up from outside, as a user sees it: from exec
// to the first moment its window on the X display shows every given pixel
// in its given colour.  Then reads the process's peak resident memory and
// ends it.
//
//   lab8_startup_probe [--timeout-ms N] [--settle-ms N] [--class NAME] X,Y,RRGGBB... --
//                      program [args]
//   lab8_startup_probe [--timeout-ms N] --pid PID X,Y,RRGGBB...
//
// With --pid the program is one already started by the caller: the probe
// waits for its finished frame (timed from the probe's own start) and leaves
// it running, for the caller to measure and end.
// X,Y are coordinates in the program's own window (found by _NET_WM_PID;
// with --class, by its WM_CLASS name instead, for launchers such as wine
// whose program runs in a process of its own).
// Prints "first_frame_ms <ms> vmhwm_kib <KiB> cpu_ms <ms>" (the CPU time all
// the process's threads had used when the frame was seen); exits 1 on a
// timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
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

bool HasClass(Display* display, Window window, const std::string& name) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return false;
  const bool match = (hint.res_name != nullptr && name == hint.res_name) ||
                     (hint.res_class != nullptr && name == hint.res_class);
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return match;
}

// The viewable window of the process (or of the class, when one is given),
// searched a few levels deep (a window manager puts clients inside its
// frames).
Window FindWindow(Display* display, Window parent, Atom net_wm_pid, pid_t pid,
                  const std::string& window_class, int depth) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (window_class.empty() ? WindowPid(display, children[i], net_wm_pid) == pid
                             : HasClass(display, children[i], window_class)) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
    } else if (depth > 0) {
      found = FindWindow(display, children[i], net_wm_pid, pid, window_class, depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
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
  explicit CpuTime(pid_t pid) : task_("/proc/" + std::to_string(pid) + "/task") {}
  void Read() {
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
               "usage: lab8_startup_probe [--timeout-ms N] [--settle-ms N] [--class NAME] "
               "X,Y,RRGGBB... -- program [args]\n"
               "       lab8_startup_probe [--timeout-ms N] --pid PID X,Y,RRGGBB...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Probe> probes;
  int timeout_ms = 10000;
  int settle_ms = 200;
  std::string window_class;
  pid_t watched = 0;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) {
      timeout_ms = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--settle-ms") == 0 && i + 1 < argc) {
      settle_ms = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) {
      window_class = argv[++i];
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

  const auto start = Clock::now();
  const pid_t pid = watched > 0 ? watched : fork();
  if (pid == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  if (pid < 0) return 2;
  const bool ours = watched == 0;

  Window window = 0;
  bool shown = false;
  double cpu_ms = -1;
  CpuTime cpu(pid);
  const auto deadline = start + std::chrono::milliseconds(timeout_ms);
  auto seen = start;
  while (Clock::now() < deadline) {
    if (Ended(pid, ours)) {
      std::fprintf(stderr, "lab8_startup_probe: %s ended before showing\n", name.c_str());
      return 1;
    }
    cpu.Read();
    if (window == 0) window = FindWindow(display, root, net_wm_pid, pid, window_class, 3);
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
  if (!shown) {
    std::fprintf(stderr, "lab8_startup_probe: %s showed no finished frame in %d ms\n", name.c_str(),
                 timeout_ms);
    if (ours) End(pid);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  const long peak = PeakResidentKib(pid);
  if (ours) End(pid);
  XCloseDisplay(display);
  std::printf("first_frame_ms %.2f vmhwm_kib %ld cpu_ms %.2f\n",
              std::chrono::duration<double, std::milli>(seen - start).count(), peak, cpu_ms);
  return 0;
}
