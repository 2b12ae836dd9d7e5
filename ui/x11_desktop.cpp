#include "ui/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/desktop_scale.h"

namespace ui {

namespace x11 {
namespace {

// States a fixed-size window does not take.  openbox offers full screen to
// every normal window whatever its hints, and full screen would take away
// the frame, the title and the close box.
constexpr const char* kDeclinedStates[] = {
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};

// ICCCM text for WM_NAME and WM_ICON_NAME: STRING where Latin-1 will do,
// else COMPOUND_TEXT, which older taskbars and pagers decode.  SDL writes
// WM_NAME as raw UTF-8 typed STRING, which they show as mojibake.
void SetLegacyText(Display* display, Window window, Atom property, const std::string& utf8) {
  XTextProperty text;
  char* list = const_cast<char*>(utf8.c_str());
  if (Xutf8TextListToTextProperty(display, &list, 1, XStdICCTextStyle, &text) != Success) return;
  XSetTextProperty(display, window, &text, property);
  XFree(text.value);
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

// The user's bus of a systemd session: $XDG_RUNTIME_DIR/bus, which libdbus
// looks for itself when the environment names no bus.
bool SessionBusAtStandardPlace() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat st {};
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

void PrepareEnvironment(const std::string& wm_class) {
  if (!wm_class.empty()) setenv("SDL_VIDEO_X11_WMCLASS", wm_class.c_str(), 0);
  // Nothing here takes typed text, so the input method's compose table is
  // never consulted; parsing the locale's one is most of SDL_Init's time and
  // half a MiB.  Key presses still arrive unchanged.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // Where no session bus runs, libdbus (which SDL connects through at start)
  // would start one from the X display: a daemon that outlives the program
  // and its address written under ~/.dbus.  Nothing here needs a bus, so
  // none is started; a running one is found as before, from the
  // environment or at the session's standard place.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !SessionBusAtStandardPlace()) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  }
}

void ApplyWindowRules(XWindowRef ref, const std::string& title, const std::string& icon_name,
                      bool minimize_box) {
  Display* display = ref.display;
  const Window window = ref.window;
  SetLegacyText(display, window, XA_WM_NAME, title);
  // The taskbar shows the application's title, not the window's caption.
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom net_icon_name = XInternAtom(display, "_NET_WM_ICON_NAME", False);
  XChangeProperty(display, window, net_icon_name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon_name.data()),
                  static_cast<int>(icon_name.size()));
  SetLegacyText(display, window, XA_WM_ICON_NAME, icon_name);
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

double DesktopScale(Display* display) {
  // Xft's own lookup: the RESOURCE_MANAGER property, else ~/.Xdefaults.
  return ScaleFromDpi(XGetDefault(display, "Xft", "dpi"));
}

}  // namespace x11
}  // namespace ui
