// A window moved to an output of another scale paints itself anew at that
// scale: the very pixels of a window opened there in the same state, and
// clicks land on the controls at the new scale.
#include <gtest/gtest.h>

#include "tests/support/lab_window.h"

namespace {

using testing_support::kC;
using testing_support::kD;
using testing_support::LabWindow;

// "Файл" on the window's surface.
constexpr ui::TPoint kFile{18, 10};

TEST(Rescale, PaintsAsAWindowOpenedAtTheNewScale) {
  const struct {
    double from;
    double to;
  } moves[] = {{1.0, 2.0}, {2.0, 1.0}, {1.0, 1.5}};
  for (const auto& move : moves) {
    SCOPED_TRACE(testing::Message() << move.from << " to " << move.to);
    LabWindow moved(move.from);
    LabWindow opened(move.to);
    moved.Click(kD);
    opened.Click(kD);
    moved.Rescale(move.to);
    ASSERT_EQ(moved.Screen().Width(), opened.Screen().Width());
    ASSERT_EQ(moved.Screen().Height(), opened.Screen().Height());
    EXPECT_TRUE(moved.Screen().Screen() == opened.Screen().Screen());
    moved.Click(kC);
    opened.Click(kC);
    EXPECT_TRUE(moved.Screen().Screen() == opened.Screen().Screen());
    // The menu opened by the mouse shows its popup at the new scale.
    moved.ClickSurface(kFile.x, kFile.y);
    opened.ClickSurface(kFile.x, kFile.y);
    EXPECT_TRUE(moved.Screen().Screen() == opened.Screen().Screen());
  }
}

}  // namespace
