// The program's one option: the scale to draw the window at, for a
// projector or a teacher who wants it larger than the desktop says.
//   lab8 --scale 1.5    lab8 --scale=1.5    LAB8_SCALE=1.5 lab8
// The option wins over the variable.  The window still takes the largest
// quarter step not above it that fits the screen.
#pragma once

#include <string>

namespace app {

// Exit status for a usage error, as command-line programs use it.
inline constexpr int kUsageError = 2;

inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 8.0;

struct ScaleChoice {
  double scale = 0;     // 0: the desktop's own
  std::string error;    // a usage error: the program stops
  std::string warning;  // a bad LAB8_SCALE, ignored
};

// `environment` is LAB8_SCALE's value, or nullptr when it is not set.
ScaleChoice ReadScaleChoice(int argc, const char* const argv[], const char* environment);

}  // namespace app
