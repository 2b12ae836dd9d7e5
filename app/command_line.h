// The program's arguments.  It needs none; as GNU programs do, it answers
// --help and --version without opening its window, and refuses anything
// else with a one-line usage error.
#pragma once

#include <cstdio>
#include <optional>

namespace app {

// The exit status for "usage error", as GNU programs use it.
constexpr int kUsageError = 2;

// Returns the status to exit with when the arguments ask for no window
// (help, version, a usage error), after printing to out or err; returns
// nothing when the window is to open.
std::optional<int> HandleCommandLine(int argc, const char* const argv[], std::FILE* out = stdout,
                                     std::FILE* err = stderr);

}  // namespace app
