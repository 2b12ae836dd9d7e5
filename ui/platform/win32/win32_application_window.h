// The application window of a Windows program: a visible top-level window
// of no size, titled with the application's title, that owns the main
// window.  Windows gives the taskbar button to the unowned window, so the
// button reads the application's title while the main window keeps its
// caption; what the button asks of the owner is done to the main window.
#pragma once

#include "ui/geometry.h"

struct HWND__;

namespace ui::win32 {

// Makes the application window of `title` (UTF-8) at `place`, with the
// program's icons, and has it own `form`, which must not be shown yet.
// Returns the owner, or nullptr when it could not be made (then `form`
// keeps its own taskbar button).
HWND__* OwnByApplicationWindow(HWND__* form, const char* title, TPoint place, bool minimize_box);

// The form's own minimise box and restore: both windows go together, so
// the taskbar button shows the form's state.
void MinimizeApplication(HWND__* owner);
void RestoreApplication(HWND__* owner);

// As the form goes: the owner goes with it.
void EndApplicationWindow(HWND__* owner);

}  // namespace ui::win32
