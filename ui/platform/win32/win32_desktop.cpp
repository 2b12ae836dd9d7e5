#include "ui/platform/win32/win32_desktop.h"

#include <windows.h>

#include <string>
#include <utility>

#include "ui/accessibility/object_requests.h"
#include "ui/platform/win32/win32_application_window.h"
#include "ui/platform/win32/win32_names.h"

namespace ui::win32 {
namespace {

const wchar_t* WatchProperty() {
  static const std::wstring name = ProgramScoped(L"fixed_frame");
  return name.c_str();
}

// What the watch keeps per window: SDL's own window procedure, which it
// hands every message on to, the frame's last place on screen, the
// application window that owns it (nullptr: none), who takes the letters
// typed (empty: nobody) and who answers WM_GETOBJECT (nullptr: the
// default).
struct FixedFrame {
  WNDPROC next = nullptr;
  RECT place{};
  HWND owner = nullptr;
  std::function<void(const InputEvent&)> typed;
  ObjectRequests* object_requests = nullptr;
};

// A character message's UTF-16 unit as the window's key press.  Control
// characters (Enter, Escape, Ctrl with a letter), the space and halves of
// surrogate pairs are no letters: their keys arrive as keys.
bool TypedLetter(WPARAM unit, InputEvent& out) {
  if (unit <= 0x20 || unit == 0x7F || (unit >= 0xD800 && unit <= 0xDFFF) || unit > 0xFFFF) {
    return false;
  }
  // CharLowerW lowers the one character held in its argument's low word.
  const auto lower = reinterpret_cast<ULONG_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(unit)));
  out = {};
  out.kind = InputEvent::Kind::KeyDown;
  out.key = Key::Character;
  out.character = static_cast<char32_t>(lower & 0xFFFF);
  // The keys' state as the message was made.
  const auto held = [](int key) { return GetKeyState(key) < 0; };
  out.modifiers = {.shift = held(VK_SHIFT),
                   .ctrl = held(VK_CONTROL),
                   .alt = held(VK_MENU),
                   .super = held(VK_LWIN) || held(VK_RWIN)};
  return true;
}

// A frame whose top lies above its monitor's top edge has lost its title
// bar: under Wine that is the X window manager's full screen, which keeps
// the size but takes the frame away and puts the client at the corner.
bool LostTitleBar(HWND window) {
  RECT frame{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetWindowRect(window, &frame) ||
      !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return false;
  }
  return frame.top < monitor.rcMonitor.top;
}

// Posted to put the frame back once whoever moved it is done: Wine reads
// the window manager's state only after its own move has been handled.
UINT RestorePlaceMessage() {
  static const UINT message = RegisterWindowMessageW(ProgramScoped(L"restore_place").c_str());
  return message;
}

// The small icon waits for this timer: the first frame is out and shown by
// then (under Wine the frame is put on the screen again as the program
// reads the news of the window's mapping, which work queued before it
// would delay).
constexpr UINT_PTR kSmallIconTimer = 0x1AB8;
constexpr UINT kSmallIconAfterMs = 100;

// The small icon from the resources: SDL's window class has the program's
// first icon, this one, but its small one scaled from another size.
void SetSmallIcon(HWND window) {
  if (HICON small_icon = ProgramIcon(IconSize::Small)) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
  }
}

// The accessibility bridge hands its answerer over with this message
// (object_requests.h).
UINT ObjectRequestsMessage() {
  static const UINT message =
      RegisterWindowMessageW(ProgramScoped(Wide(kObjectRequestsMessage).c_str()).c_str());
  return message;
}

LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* frame = static_cast<FixedFrame*>(GetPropW(window, WatchProperty()));
  if (frame == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == RestorePlaceMessage()) {
    if (LostTitleBar(window)) {
      const RECT& back = frame->place;
      SetWindowPos(window, nullptr, back.left, back.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
  }
  if (message == WM_TIMER && wparam == kSmallIconTimer) {
    KillTimer(window, kSmallIconTimer);
    SetSmallIcon(window);
    return 0;
  }
  if (message == ObjectRequestsMessage()) {
    frame->object_requests = reinterpret_cast<ObjectRequests*>(lparam);
    return 1;
  }
  switch (message) {
    case WM_SYSCOMMAND:
      // The system menu, a double click on the title, a taskbar request.
      if ((wparam & 0xFFF0) == SC_MAXIMIZE || (wparam & 0xFFF0) == SC_SIZE) return 0;
      // The taskbar button is the owner's: both go down and up together.
      if (frame->owner != nullptr && (wparam & 0xFFF0) == SC_MINIMIZE) {
        MinimizeApplication(frame->owner);
        return 0;
      }
      if (frame->owner != nullptr && (wparam & 0xFFF0) == SC_RESTORE && IsIconic(window)) {
        RestoreApplication(frame->owner);
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGING: {
      // Whoever asks, the size stays the frame's: also on the way back
      // from minimised, where the window is no longer iconic but still has
      // the minimised size.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
      if (!(pos->flags & SWP_NOSIZE) && !IsIconic(window)) {
        pos->cx = frame->place.right - frame->place.left;
        pos->cy = frame->place.bottom - frame->place.top;
      }
      break;
    }
    case WM_WINDOWPOSCHANGED:
      if (IsIconic(window) || IsZoomed(window)) break;
      if (LostTitleBar(window)) {
        PostMessageW(window, RestorePlaceMessage(), 0, 0);
      } else {
        GetWindowRect(window, &frame->place);
      }
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      // Handed on too: SDL makes its text input of WM_CHAR.
      if (InputEvent key; frame->typed && TypedLetter(wparam, key)) frame->typed(key);
      break;
    case WM_GETOBJECT:
      if (std::intptr_t answer = 0;
          frame->object_requests != nullptr &&
          frame->object_requests->Answer(window, wparam, lparam, answer)) {
        return answer;
      }
      break;
    case WM_NCDESTROY: {
      const WNDPROC next = frame->next;
      EndApplicationWindow(frame->owner);
      RemovePropW(window, WatchProperty());
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
      delete frame;
      return CallWindowProcW(next, window, message, wparam, lparam);
    }
    default:
      break;
  }
  return CallWindowProcW(frame->next, window, message, wparam, lparam);
}

}  // namespace

HICON ProgramIcon(IconSize size) {
  const int metric = size == IconSize::Big ? SM_CXICON : SM_CXSMICON;
  // Shared: the system frees it with the program.
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON,
                 GetSystemMetrics(metric), GetSystemMetrics(metric), LR_SHARED));
}

void DeliverTypedLetters(HWND window, std::function<void(const InputEvent&)> typed) {
  if (auto* frame = static_cast<FixedFrame*>(GetPropW(window, WatchProperty()))) {
    frame->typed = std::move(typed);
  }
}

void ApplyWindowRules(HWND window, TPoint frame_position, bool minimize_box,
                      const char* application_title) {
  if (window == nullptr) return;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  style &= ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX | WS_THICKFRAME);
  if (!minimize_box) style &= ~static_cast<LONG_PTR>(WS_MINIMIZEBOX);
  SetWindowLongPtrW(window, GWL_STYLE, style);
  // SDL places the client area; the designed place is the frame's.
  SetWindowPos(window, nullptr, frame_position.x, frame_position.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  auto* frame = new FixedFrame;
  GetWindowRect(window, &frame->place);
  frame->owner = OwnByApplicationWindow(window, application_title, frame_position, minimize_box);
  SetPropW(window, WatchProperty(), frame);
  frame->next = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watch)));
  // Each icon set costs the window system a round of its own (Wine makes
  // the window manager's icons anew): after the first frame.
  if (SetTimer(window, kSmallIconTimer, kSmallIconAfterMs, nullptr) == 0) SetSmallIcon(window);
}

}  // namespace ui::win32
