#include "ui/win32_desktop.h"

#include <windows.h>

namespace ui::win32 {
namespace {

// The program's icon in the resources (app/windows/lab8.rc).
constexpr int kIconResource = 1;
constexpr const wchar_t* kWatchProperty = L"lab8.fixed_frame";

// What the watch keeps per window: SDL's own window procedure, which it
// hands every message on to, and the frame's last place on screen.
struct FixedFrame {
  WNDPROC next = nullptr;
  RECT place{};
};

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
  static const UINT message = RegisterWindowMessageW(L"lab8.restore_place");
  return message;
}

LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* frame = static_cast<FixedFrame*>(GetPropW(window, kWatchProperty));
  if (frame == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == RestorePlaceMessage()) {
    if (LostTitleBar(window)) {
      const RECT& back = frame->place;
      SetWindowPos(window, nullptr, back.left, back.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
  }
  switch (message) {
    case WM_SYSCOMMAND:
      // The system menu, a double click on the title, a taskbar request.
      if ((wparam & 0xFFF0) == SC_MAXIMIZE || (wparam & 0xFFF0) == SC_SIZE) return 0;
      break;
    case WM_WINDOWPOSCHANGING: {
      // Whoever asks, the size stays.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
      RECT now{};
      if (!(pos->flags & SWP_NOSIZE) && GetWindowRect(window, &now) && !IsIconic(window)) {
        pos->flags |= SWP_NOSIZE;
        pos->cx = now.right - now.left;
        pos->cy = now.bottom - now.top;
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
    case WM_NCDESTROY: {
      const WNDPROC next = frame->next;
      RemovePropW(window, kWatchProperty);
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
      delete frame;
      return CallWindowProcW(next, window, message, wparam, lparam);
    }
    default:
      break;
  }
  return CallWindowProcW(frame->next, window, message, wparam, lparam);
}

void SetIcons(HWND window) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Shared icons: the system frees them with the program.
  const auto load = [instance](int size_metric) {
    return reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                               IMAGE_ICON, GetSystemMetrics(size_metric),
                                               GetSystemMetrics(size_metric), LR_SHARED));
  };
  if (const LPARAM big = load(SM_CXICON)) SendMessageW(window, WM_SETICON, ICON_BIG, big);
  if (const LPARAM small = load(SM_CXSMICON)) SendMessageW(window, WM_SETICON, ICON_SMALL, small);
}

}  // namespace

void ApplyWindowRules(HWND window, TPoint frame_position, bool minimize_box) {
  if (window == nullptr) return;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  style &= ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX | WS_THICKFRAME);
  if (!minimize_box) style &= ~static_cast<LONG_PTR>(WS_MINIMIZEBOX);
  SetWindowLongPtrW(window, GWL_STYLE, style);
  SetIcons(window);
  // SDL places the client area; the designed place is the frame's.
  SetWindowPos(window, nullptr, frame_position.x, frame_position.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  auto* frame = new FixedFrame;
  GetWindowRect(window, &frame->place);
  SetPropW(window, kWatchProperty, frame);
  frame->next = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watch)));
}

}  // namespace ui::win32
