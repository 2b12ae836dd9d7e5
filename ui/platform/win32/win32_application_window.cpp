#include "ui/platform/win32/win32_application_window.h"

#include <windows.h>

#include <string>

#include "ui/platform/win32/win32_desktop.h"
#include "ui/platform/win32/win32_names.h"

namespace ui::win32 {
namespace {

const wchar_t* ClassName() {
  static const std::wstring name = ProgramScoped(L"application");
  return name.c_str();
}

// Posted by the owner's activation: the form takes it once the owner's own
// activation is done.
UINT ActivateFormMessage() {
  static const UINT message = RegisterWindowMessageW(ProgramScoped(L"activate_form").c_str());
  return message;
}

HWND FormOf(HWND owner) {
  return reinterpret_cast<HWND>(GetWindowLongPtrW(owner, GWLP_USERDATA));
}

bool CanTakeFocus(HWND form) {
  return form != nullptr && IsWindowVisible(form) && IsWindowEnabled(form) && !IsIconic(form);
}

LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND form = FormOf(owner);
  if (form == nullptr) return DefWindowProcW(owner, message, wparam, lparam);
  if (message == ActivateFormMessage()) {
    if (CanTakeFocus(form) && GetActiveWindow() == owner) SetActiveWindow(form);
    return 0;
  }
  switch (message) {
    case WM_SYSCOMMAND:
      // The taskbar button's click and its menu.
      switch (wparam & 0xFFF0) {
        case SC_MINIMIZE:
          // A form without a minimise box is not minimised from the taskbar either.
          if (GetWindowLongPtrW(owner, GWL_STYLE) & WS_MINIMIZEBOX) MinimizeApplication(owner);
          return 0;
        case SC_RESTORE:
          RestoreApplication(owner);
          return 0;
        case SC_MAXIMIZE:
        case SC_SIZE:
        case SC_MOVE:
          return 0;
        default:
          break;  // SC_CLOSE comes back as WM_CLOSE
      }
      break;
    case WM_CLOSE:
      // Exactly what the form's close box sends it.
      SendMessageW(form, WM_CLOSE, 0, 0);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && !IsIconic(owner)) {
        PostMessageW(owner, ActivateFormMessage(), 0, 0);
      }
      return 0;
    case WM_SETFOCUS:
      if (CanTakeFocus(form)) SetFocus(form);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(owner, message, wparam, lparam);
}

bool RegisterOwnerClass(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = &OwnerProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  type.lpszClassName = ClassName();
  // The icons the window manager and the taskbar show, the class's: set
  // on the window, Wine would make the window manager's anew twice more.
  type.hIcon = ProgramIcon(IconSize::Big);
  type.hIconSm = ProgramIcon(IconSize::Small);
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

HWND OwnByApplicationWindow(HWND form, const char* title, TPoint place, bool minimize_box) {
  if (form == nullptr || title == nullptr) return nullptr;
  const std::wstring text = Wide(title);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (text.empty() || !RegisterOwnerClass(instance)) return nullptr;
  // A pop-up keeps its zero size: only overlapped and sizable windows get
  // a minimum.  The system menu gives the taskbar button its menu.
  DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU;
  if (minimize_box) style |= WS_MINIMIZEBOX;
  HWND owner = CreateWindowExW(0, ClassName(), text.c_str(), style, place.x, place.y, 0, 0, nullptr,
                               nullptr, instance, nullptr);
  if (owner == nullptr) return nullptr;
  SetWindowLongPtrW(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  SetWindowLongPtrW(form, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  // Before the form: shown later, the owner's mapping could take the
  // activation from a form already being worked by keyboard.
  ShowWindow(owner, SW_SHOWNOACTIVATE);
  return owner;
}

void MinimizeApplication(HWND owner) {
  const HWND form = FormOf(owner);
  if (form != nullptr && !IsIconic(form)) ShowWindow(form, SW_MINIMIZE);
  if (!IsIconic(owner)) ShowWindow(owner, SW_SHOWMINNOACTIVE);
}

void RestoreApplication(HWND owner) {
  const HWND form = FormOf(owner);
  if (IsIconic(owner)) ShowWindow(owner, SW_SHOWNOACTIVATE);
  if (form == nullptr) return;
  if (IsIconic(form)) ShowWindow(form, SW_RESTORE);
  SetForegroundWindow(form);
}

void EndApplicationWindow(HWND owner) {
  if (owner == nullptr) return;
  const HWND form = FormOf(owner);
  SetWindowLongPtrW(owner, GWLP_USERDATA, 0);
  // Unowned first: destroying an owner destroys what it owns.
  if (form != nullptr) SetWindowLongPtrW(form, GWLP_HWNDPARENT, 0);
  DestroyWindow(owner);
}

}  // namespace ui::win32
