// The scale the user asks for, for a projector or a teacher who wants the
// window larger than the desktop says: `--scale N` on the command line (see
// command_line) or LAB8_SCALE=N, the option first.  The window still takes
// the largest quarter step not above it that fits the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 8.0;
inline constexpr const char* kScaleRange = "a number from 1 to 8";

// The number, when it is one from kMinScale to kMaxScale.
std::optional<double> ParseScale(std::string_view text);

// LAB8_SCALE's value (nullptr when unset): its scale, or 0 for none; a bad
// value is ignored with a warning.
double ScaleFromEnvironment(const char* value, std::string& warning);

}  // namespace app
