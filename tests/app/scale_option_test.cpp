// The scale option: --scale N, --scale=N or LAB8_SCALE, the option first;
// a bad option stops the program with a usage error, a bad variable is
// ignored with a warning.
#include "app/scale_option.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  std::vector<const char*> args;  // after the program's name
  const char* environment;
  double scale;
  bool error;
  bool warning;
};

TEST(ScaleOption, ArgumentsAndEnvironment) {
  const Case cases[] = {
      {{}, nullptr, 0, false, false},
      {{"--scale", "1.5"}, nullptr, 1.5, false, false},
      {{"--scale=2"}, nullptr, 2, false, false},
      {{"--scale", "1.25"}, "3", 1.25, false, false},  // the option wins
      {{}, "1.75", 1.75, false, false},
      {{}, "", 0, false, false},
      {{}, "big", 0, false, true},
      {{}, "0.5", 0, false, true},
      {{"--scale"}, nullptr, 0, true, false},
      {{"--scale", "x2"}, nullptr, 0, true, false},
      {{"--scale=1.5x"}, nullptr, 0, true, false},
      {{"--scale", "0.9"}, nullptr, 0, true, false},
      {{"--scale", "9"}, nullptr, 0, true, false},
      {{"--scale", "nan"}, nullptr, 0, true, false},
      {{"--scale=inf"}, nullptr, 0, true, false},
      {{"file.txt"}, nullptr, 0, true, false},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"lab8"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const char* a : argv) shown += std::string(a) + " ";
    SCOPED_TRACE(shown + "LAB8_SCALE=" + (c.environment ? c.environment : "(unset)"));
    const app::ScaleChoice choice =
        app::ReadScaleChoice(static_cast<int>(argv.size()), argv.data(), c.environment);
    EXPECT_DOUBLE_EQ(choice.scale, c.scale);
    EXPECT_EQ(!choice.error.empty(), c.error) << choice.error;
    EXPECT_EQ(!choice.warning.empty(), c.warning) << choice.warning;
  }
}

}  // namespace
