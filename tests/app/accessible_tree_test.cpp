// The lab window's accessible tree follows the controls: places at any
// scale and after a move, texts and states after clicks; nothing is kept.
#include "ui/accessibility/accessible_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/accessible_items.h"
#include "tests/support/lab_window.h"

namespace {

using testing_support::kC;
using testing_support::kD;
using testing_support::LabWindow;

int NodeNamed(const ui::AccessibleTree& tree, const std::string& name) {
  for (std::size_t i = 0; i < tree.Nodes().size(); ++i) {
    if (tree.Name(static_cast<int>(i)) == name) return static_cast<int>(i);
  }
  return -1;
}

TEST(AccessibleTree, PlacesAreDevicePixelsOnTheScreenAtEveryScale) {
  for (double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    LabWindow w(scale);
    const auto items = app::AccessibleItems(w.Form());
    const ui::AccessibleTree tree(w.App(), items);
    ui::InputEvent moved;
    moved.kind = ui::InputEvent::Kind::Moved;
    moved.x = 1000;
    moved.y = 30;
    w.Send(moved);
    const auto px = [&](int v) { return static_cast<int>(std::lround(v * scale)); };
    const int bar = w.MenuBarHeight();
    EXPECT_EQ(tree.ScreenRect(ui::AccessibleTree::kFrame),
              (ui::TRect{1000, 30, 1000 + px(792), 30 + px(546 + bar)}));
    EXPECT_EQ(tree.ScreenRect(NodeNamed(tree, "D")),
              (ui::TRect{1000 + px(56), 30 + px(148 + bar), 1000 + px(81), 30 + px(173 + bar)}));
    EXPECT_EQ(tree.ScreenRect(NodeNamed(tree, "Q8")).top, 30 + px(142 + 7 * 32 + bar));
    // "Выход" has its place below "Файл" even while the popup is closed.
    const ui::TRect exit = tree.ScreenRect(NodeNamed(tree, "Выход"));
    EXPECT_GE(exit.top, 30 + px(bar) - 1);
    EXPECT_GT(exit.Width(), 0);
    EXPECT_TRUE(tree.ScreenRect(ui::AccessibleTree::kRoot).Empty());
  }
}

TEST(AccessibleTree, TextsAndStatesAreTheControlsOwn) {
  LabWindow w;
  const auto items = app::AccessibleItems(w.Form());
  const ui::AccessibleTree tree(w.App(), items);
  EXPECT_EQ(tree.Nodes().size(), 3u + 2u + items.size());  // app, frame, bar, menu, item
  const int d = NodeNamed(tree, "D");
  const int q1 = NodeNamed(tree, "Q1");
  const int file = NodeNamed(tree, "Файл");
  const int exit = NodeNamed(tree, "Выход");
  ASSERT_TRUE(d >= 0 && q1 >= 0 && file >= 0 && exit >= 0);
  EXPECT_EQ(tree.Node(d).role, ui::AccessibleRole::ToggleButton);
  EXPECT_EQ(tree.Node(q1).role, ui::AccessibleRole::Label);
  EXPECT_EQ(tree.Node(exit).role, ui::AccessibleRole::MenuItem);
  EXPECT_FALSE(tree.States(d).checked);
  EXPECT_FALSE(tree.States(exit).showing);
  w.Click(kD);
  w.Click(kC);
  EXPECT_TRUE(tree.States(d).checked);
  EXPECT_EQ(tree.Text(d), "1");
  EXPECT_EQ(tree.Text(q1), "1");
  w.ClickSurface(18, 10);  // "Файл"
  EXPECT_TRUE(tree.States(file).expanded);
  EXPECT_TRUE(tree.States(exit).showing);
  // A caption that is the name: the name follows it.
  w.Form().SetCaption("Другое окно");
  EXPECT_EQ(tree.Name(ui::AccessibleTree::kFrame), "Другое окно");
  EXPECT_EQ(tree.Name(ui::AccessibleTree::kRoot), "Лабораторная работа");
}

}  // namespace
