#include "ui/platform/x11/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "ui/desktop_scale.h"
#include "ui/platform/posix/posix_process.h"
#include "ui/program_name.h"

namespace ui {

namespace x11 {
namespace {

// States a fixed-size window does not take.  openbox offers full screen to
// every normal window whatever its hints, and full screen would take away
// the frame, the title and the close box.
constexpr const char* kDeclinedStates[] = {
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};

void SetUtf8Text(Display* display, Window window, Atom property, const std::string& utf8) {
  XChangeProperty(display, window, property, XInternAtom(display, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
}

// ICCCM text for WM_NAME and WM_ICON_NAME: STRING where Latin-1 will do,
// else COMPOUND_TEXT, which older taskbars and pagers decode.  SDL writes
// WM_NAME as raw UTF-8 typed STRING, which they show as mojibake.
// Where Xlib cannot convert (its locale data could not be read) the text
// goes as UTF-8, which current desktops read.  False then, with errno.
bool SetLegacyText(Display* display, Window window, Atom property, const std::string& utf8) {
  XTextProperty text;
  char* list = const_cast<char*>(utf8.c_str());
  errno = 0;
  if (Xutf8TextListToTextProperty(display, &list, 1, XStdICCTextStyle, &text) == Success) {
    XSetTextProperty(display, window, &text, property);
    XFree(text.value);
    return true;
  }
  const int cause = errno;
  SetUtf8Text(display, window, property, utf8);
  errno = cause;
  return false;
}

std::vector<Atom> WindowStates(Display* display, Window window, Atom net_wm_state) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> states;
  if (XGetWindowProperty(display, window, net_wm_state, 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      states.assign(atoms, atoms + count);
    }
    XFree(data);
  }
  return states;
}

// Asks the window manager to take a state off the window (EWMH: a client
// message to the root window, action 0 = remove, source 1 = application).
void RemoveState(Display* display, Window window, Atom net_wm_state, Atom state) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = net_wm_state;
  message.xclient.format = 32;
  message.xclient.data.l[0] = 0;
  message.xclient.data.l[1] = static_cast<long>(state);
  message.xclient.data.l[3] = 1;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

// A root or window property of 32-bit items, as longs (Xlib's format 32).
std::vector<long> LongProperty(Display* display, Window window, const char* name, Atom type,
                               long max_items) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  const Atom property = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, property, 0, max_items, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (actual == type && format == 32) {
      const auto* values = reinterpret_cast<const long*>(data);
      items.assign(values, values + count);
    }
    XFree(data);
  }
  return items;
}

bool WindowManagerSupports(Display* display, const char* hint) {
  const Window root = DefaultRootWindow(display);
  if (LongProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty()) return false;
  const std::vector<long> supported = LongProperty(display, root, "_NET_SUPPORTED", XA_ATOM, 1024);
  const long atom = static_cast<long>(XInternAtom(display, hint, False));
  return std::find(supported.begin(), supported.end(), atom) != supported.end();
}

}  // namespace

void PrepareEnvironment(const std::string& wm_class) {
  if (!wm_class.empty()) setenv("SDL_VIDEO_X11_WMCLASS", wm_class.c_str(), 0);
  // Nothing here takes typed text, so the input method's compose table is
  // never consulted; parsing the locale's one is most of SDL_Init's time and
  // half a MiB.  Key presses still arrive unchanged.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // X already gives the pressed window every pointer event until the
  // release; SDL's own grab on top costs four round trips a click.  (SDL
  // reads each hint from the variable of its name.)
  setenv("SDL_MOUSE_AUTO_CAPTURE", "0", 0);
}

namespace {

// The window leads its own group and is its own client leader, carrying
// the process's id: SDL names a made-up group window, so tools that find
// the application under the pointer through the leader (a screen reader's
// mouse review) found none.
void LeadOwnGroup(Display* display, Window window) {
  XWMHints* hints = XGetWMHints(display, window);
  XWMHints fresh{};
  XWMHints* set = hints != nullptr ? hints : &fresh;
  set->flags |= WindowGroupHint;
  set->window_group = window;
  XSetWMHints(display, window, set);
  if (hints != nullptr) XFree(hints);
  const unsigned long leader = window;
  XChangeProperty(display, window, XInternAtom(display, "WM_CLIENT_LEADER", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&leader), 1);
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

void ApplyWindowRules(XWindowRef ref, const std::string& title, const std::string& icon_name,
                      bool minimize_box) {
  Display* display = ref.display;
  const Window window = ref.window;
  // SDL sets the caption only where Xlib's locale conversion works: said
  // here directly, the window keeps its title whatever that could read.
  SetUtf8Text(display, window, XInternAtom(display, "_NET_WM_NAME", False), title);
  bool converted = SetLegacyText(display, window, XA_WM_NAME, title);
  // The taskbar shows the application's title, not the window's caption.
  SetUtf8Text(display, window, XInternAtom(display, "_NET_WM_ICON_NAME", False), icon_name);
  converted = SetLegacyText(display, window, XA_WM_ICON_NAME, icon_name) && converted;
  if (!converted) {
    const int cause = errno;
    SayLine("cannot read X's locale data%s%s; the title goes to older desktops as UTF-8",
            cause != 0 ? ": " : "", cause != 0 ? std::strerror(cause) : "");
  }
  // Fixed size: no resize and no maximise, said so to the window manager.
  struct {
    unsigned long flags, functions, decorations;
    long input_mode;
    unsigned long status;
  } motif = {1 | 2, 0, 0, 0, 0};
  constexpr unsigned long kMove = 4, kMinimize = 8, kClose = 32;
  constexpr unsigned long kBorder = 2, kTitle = 8, kMenu = 16, kMinimizeBox = 32;
  motif.functions = kMove | kClose | (minimize_box ? kMinimize : 0);
  motif.decorations = kBorder | kTitle | kMenu | (minimize_box ? kMinimizeBox : 0);
  const Atom motif_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motif_atom, motif_atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&motif), 5);
  LeadOwnGroup(display, window);
  XFlush(display);
}

void DeclineStates(XWindowRef ref, const XEvent& event) {
  Display* display = ref.display;
  if (display == nullptr || event.type != PropertyNotify || event.xproperty.window != ref.window ||
      event.xproperty.state != PropertyNewValue) {
    return;
  }
  const Atom net_wm_state = XInternAtom(display, "_NET_WM_STATE", False);
  if (event.xproperty.atom != net_wm_state) return;
  const std::vector<Atom> states = WindowStates(display, ref.window, net_wm_state);
  bool asked = false;
  for (const char* name : kDeclinedStates) {
    const Atom state = XInternAtom(display, name, False);
    if (std::find(states.begin(), states.end(), state) == states.end()) continue;
    RemoveState(display, ref.window, net_wm_state, state);
    asked = true;
  }
  if (asked) XFlush(display);
}

namespace {

std::string Utf8(unsigned long code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

DesktopKey KeyOf(const XEvent& event) {
  DesktopKey key;
  if (event.type != KeyPress && event.type != KeyRelease) return key;
  XKeyEvent copy = event.xkey;  // XLookupString takes a pointer it does not keep
  KeySym sym = NoSymbol;
  char typed[8];
  XLookupString(&copy, typed, sizeof typed, &sym, nullptr);
  key.keysym = static_cast<unsigned>(sym);
  key.code = event.xkey.keycode;
  key.state = event.xkey.state;
  key.time = static_cast<unsigned>(event.xkey.time);
  // Latin-1 keysyms are their characters, 0x01000000 + U those of Unicode.
  const bool latin = (sym > 0x20 && sym < 0x7F) || (sym >= 0xA0 && sym <= 0xFF);
  const bool unicode = sym >= 0x01000100 && sym <= 0x0110FFFF;
  if (latin) {
    key.text = Utf8(sym);
  } else if (unicode) {
    key.text = Utf8(sym - 0x01000000);
  } else if (const char* name = XKeysymToString(sym)) {
    key.text = name;
  }
  return key;
}

double DesktopScale(Display* display) {
  // Xft's own lookup: the RESOURCE_MANAGER property, else ~/.Xdefaults.
  return ScaleFromDpi(XGetDefault(display, "Xft", "dpi"));
}

TRect WorkArea(Display* display) {
  const Window root = DefaultRootWindow(display);
  const std::vector<long> current =
      LongProperty(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 1);
  const long desktop = current.empty() ? 0 : current.front();
  const std::vector<long> areas =
      LongProperty(display, root, "_NET_WORKAREA", XA_CARDINAL, 4 * (desktop + 1));
  if (desktop < 0 || areas.size() < static_cast<std::size_t>(4 * (desktop + 1))) return {};
  const long* a = &areas[static_cast<std::size_t>(4 * desktop)];
  return TRect::FromSize(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                         static_cast<int>(a[3]));
}

FrameExtents RequestFrameExtents(XWindowRef ref) {
  Display* display = ref.display;
  if (display == nullptr || !WindowManagerSupports(display, "_NET_REQUEST_FRAME_EXTENTS"))
    return {};
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = ref.window;
  message.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  message.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XFlush(display);
  // The window manager answers by setting _NET_FRAME_EXTENTS, usually
  // within a millisecond, on a busy machine sometimes only after a tenth of
  // a second and more: without the answer the window would be placed as if
  // it had no frame (its title bar off a small monitor's bottom).  Reading
  // the property leaves SDL's events alone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  do {
    const std::vector<long> e =
        LongProperty(display, ref.window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (e.size() == 4) {
      return {.left = static_cast<int>(e[0]),
              .right = static_cast<int>(e[1]),
              .top = static_cast<int>(e[2]),
              .bottom = static_cast<int>(e[3])};
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  } while (std::chrono::steady_clock::now() < deadline);
  return {};
}

namespace {

// Xlib calls its error handlers without any context of the program's: what
// they need to know lives here, for the one X session of the process.
struct ErrorPolicy {
  std::vector<unsigned long> let_go;          // windows destroyed or recreated
  std::vector<std::pair<int, int>> reported;  // (error code, request code)
};

ErrorPolicy& Policy() {
  static ErrorPolicy policy;
  return policy;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

int OnProtocolError(Display* display, XErrorEvent* error) {
  ErrorPolicy& policy = Policy();
  // A request that was on its way when the window went (SDL's wake-up
  // message, a late property change): nothing is wrong.
  if (Contains(policy.let_go, static_cast<unsigned long>(error->resourceid))) return 0;
  const std::pair<int, int> kind{error->error_code, error->request_code};
  if (Contains(policy.reported, kind)) return 0;
  policy.reported.push_back(kind);
  char what[160] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  char number[16];
  std::snprintf(number, sizeof number, "%d", error->request_code);
  char request[96] = "";
  XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
  if (request[0] == '\0') {
    std::snprintf(request, sizeof request, "request %d.%d", error->request_code, error->minor_code);
  }
  SayLine("X error %s in %s on 0x%lx; carrying on", what, request, error->resourceid);
  return 0;
}

int OnConnectionLost(Display* display) {
  if (errno == ENOMEM) posix::OutOfMemory();
  SayLine("lost the connection to the X server %s", DisplayString(display));
  _exit(1);
}

// 0 when an X server accepts connections for display `number` on `host`
// ("" or "unix": this machine's sockets), else the errno of the last try.
int ServerListens(const std::string& host, int number) {
  int last = ECONNREFUSED;
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const bool abstract : {true, false}) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::size_t offset = abstract ? 1 : 0;  // abstract names start with NUL
      std::memcpy(address.sun_path + offset, path.c_str(), path.size());
      const auto length =
          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return errno;
      const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
      last = errno;
      close(fd);
      if (connected) return 0;
    }
    return last;
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + number);
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return EHOSTUNREACH;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      last = errno;
      continue;
    }
    const bool connected = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    last = errno;
    close(fd);
    if (connected) {
      last = 0;
      break;
    }
  }
  freeaddrinfo(found);
  return last;
}

}  // namespace

void InstallErrorHandlers() {
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnConnectionLost);
}

void LetGo(unsigned long window) {
  if (window != 0 && !Contains(Policy().let_go, window)) Policy().let_go.push_back(window);
}

std::string DescribeUnreachableDisplay(const char* name) {
  const std::string shown = std::string("cannot open display ") + (name ? name : "");
  char* host = nullptr;
  int number = 0;
  int screen = 0;
  if (name == nullptr || xcb_parse_display(name, &host, &number, &screen) == 0) {
    return shown + ": not a display name (one is :N, :N.S or host:N)";
  }
  const std::string where = host ? host : "";
  std::free(host);
  const int listens = ServerListens(where, number);
  if (listens == ECONNREFUSED || listens == ENOENT || listens == EHOSTUNREACH ||
      listens == ENETUNREACH || listens == ETIMEDOUT) {
    return shown + ": no X server there";
  }
  if (listens != 0) return shown + ": " + std::strerror(listens);
  // The server is there; SDL opens two connections to it.
  if (const long limit = posix::FileDescriptorShortage(2)) {
    return shown + ": too few file descriptors (the limit is " + std::to_string(limit) + ")";
  }
  return shown + ": the X server there refused the connection (see XAUTHORITY)";
}

int ScreenDepth(Display* display) {
  return DefaultDepth(display, DefaultScreen(display));
}

}  // namespace x11
}  // namespace ui
