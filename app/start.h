// The program's start, shared by the program, its tests and its benchmarks:
// the application's title and icon, then the main window.
#pragma once

#include "app/form1.h"
#include "ui/application.h"

namespace app {

inline constexpr const char* kApplicationTitle = "Лабораторная работа";

// Initialises the application and creates the main window; Show or Run
// opens it.
TForm1& Start(ui::TApplication& application);

}  // namespace app
