// The program's start, shared by the program, its tests and its benchmarks:
// the application's title and icon, then the main window.
#pragma once

#include "app/form1.h"
#include "ui/application.h"

namespace app {

// The program's name, which every line it says begins with and its window's
// class for the desktop is (main hands it to the layer first thing).
inline constexpr const char* kProgramName = "lab8";
inline constexpr const char* kApplicationTitle = "Лабораторная работа";

// The main window as the desktop is asked for it, from the description
// alone: what the main form asks for once it exists.
ui::WindowSpec MainWindowSpec(const ui::TApplication& application);

// Initialises the application, opens the main window's frame while the
// fonts and pictures are read on a thread beside it, and creates the main
// form; Show or Run presents it (and reports a window that did not open).
TForm1& Start(ui::TApplication& application);

}  // namespace app
