// The scale the user asks for: a number from 1 to 8 (anything else is not
// one), and LAB8_SCALE, whose bad values are ignored with a warning.  The
// command line's --scale is run as a user types it in command_line_test.sh.
#include "app/scale_option.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScaleOption, OnlyNumbersFromOneToEight) {
  struct Case {
    const char* text;
    double scale;  // 0: not a scale
  };
  const Case cases[] = {
      {"1", 1},   {"1.5", 1.5}, {"2", 2},  {"8", 8}, {"1.3", 1.3}, {"0.9", 0},
      {"9", 0},   {"0", 0},     {"-2", 0}, {"", 0},  {"x2", 0},    {"1.5x", 0},
      {"nan", 0}, {"inf", 0},   {" 2", 2},  // strtod's leading blanks, as a shell never passes them
  };
  for (const Case& c : cases) {
    const std::optional<double> scale = app::ParseScale(c.text);
    EXPECT_DOUBLE_EQ(scale.value_or(0), c.scale) << '"' << c.text << '"';
  }
}

TEST(ScaleOption, TheEnvironmentIsIgnoredWithAWarningWhenBad) {
  std::string warning;
  EXPECT_DOUBLE_EQ(app::ScaleFromEnvironment(nullptr, warning), 0);
  EXPECT_DOUBLE_EQ(app::ScaleFromEnvironment("", warning), 0);
  EXPECT_EQ(warning, "");
  EXPECT_DOUBLE_EQ(app::ScaleFromEnvironment("1.75", warning), 1.75);
  EXPECT_EQ(warning, "");
  EXPECT_DOUBLE_EQ(app::ScaleFromEnvironment("big", warning), 0);
  EXPECT_EQ(warning, "LAB8_SCALE=big ignored: it takes a number from 1 to 8");
}

}  // namespace
