/*
 * Turns text into a scale within the allowed range, for both the command line and the environment.
 */
#include "app/scale_option.h"

#include <cmath>
#include <cstdlib>

namespace app {

std::optional<double> ParseScale(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text must be a number: "2x" stops strtod early and is refused, as are "nan" and "9".
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value) ||
      value < kMinScale || value > kMaxScale) {
    return std::nullopt;
  }
  return value;
}

double ScaleFromEnvironment(const char* value, std::string& warning) {
  if (value == nullptr || *value == '\0') return 0;
  if (const std::optional<double> scale = ParseScale(value)) return *scale;
  warning = "LAB8_SCALE=" + std::string(value) + " ignored: it takes " + kScaleRange;
  return 0;
}

}  // namespace app
