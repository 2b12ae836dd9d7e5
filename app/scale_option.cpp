#include "app/scale_option.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace app {
namespace {

std::optional<double> ParseScale(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value) ||
      value < kMinScale || value > kMaxScale) {
    return std::nullopt;
  }
  return value;
}

std::string Range() {
  return "a number from 1 to 8";
}

}  // namespace

ScaleChoice ReadScaleChoice(int argc, const char* const argv[], const char* environment) {
  ScaleChoice choice;
  std::optional<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--scale") {
      if (i + 1 >= argc) {
        choice.error = "--scale needs " + Range() + " (usage: lab8 [--scale N])";
        return choice;
      }
      given = argv[++i];
    } else if (arg.starts_with("--scale=")) {
      given = arg.substr(8);
    } else {
      choice.error = "unknown argument \"" + std::string(arg) + "\" (usage: lab8 [--scale N])";
      return choice;
    }
  }
  if (given) {
    const std::optional<double> scale = ParseScale(*given);
    if (!scale) {
      choice.error = "--scale takes " + Range() + ", not \"" + std::string(*given) + "\"";
      return choice;
    }
    choice.scale = *scale;
    return choice;
  }
  if (environment != nullptr && *environment != '\0') {
    if (const std::optional<double> scale = ParseScale(environment)) {
      choice.scale = *scale;
    } else {
      choice.warning = "LAB8_SCALE=" + std::string(environment) + " ignored: it takes " + Range();
    }
  }
  return choice;
}

}  // namespace app
