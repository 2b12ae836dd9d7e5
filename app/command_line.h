// The program's arguments.  It needs none; as GNU programs do, it answers
// --help and --version without opening its window, takes --scale N for the
// window, and refuses anything else with a one-line usage error.
#pragma once

#include <cstdio>
#include <optional>

namespace app {

// The exit status for "usage error", as GNU programs use it.
constexpr int kUsageError = 2;

// What the arguments ask of the window.
struct WindowOptions {
  double scale = 0;  // --scale N; 0 when not given
};

// Returns the status to exit with when the arguments ask for no window
// (help, version, a usage error), after printing to out or err; returns
// nothing when the window is to open, with `options` filled in.
std::optional<int> HandleCommandLine(int argc, const char* const argv[], WindowOptions& options,
                                     std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace app
