// The lab window's accessible tree follows the controls: places at any
// scale and after a move, texts and states after clicks; nothing is kept.
#include "ui/accessibility/accessible_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/accessible_items.h"
#include "tests/support/lab_window.h"
#include "tests/support/worksheet_rows.h"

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

int NodeOf(const ui::AccessibleTree& tree, const ui::TComponent* component) {
  return component == nullptr ? -1 : tree.Find(*component);
}

void Activate(LabWindow& w) {
  ui::InputEvent e;
  e.kind = ui::InputEvent::Kind::Activate;
  w.Send(e);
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
    EXPECT_EQ(tree.ScreenRect(NodeOf(tree, w.Form().J)),
              (ui::TRect{1000 + px(56), 30 + px(148 + bar), 1000 + px(81), 30 + px(173 + bar)}));
    EXPECT_EQ(tree.ScreenRect(NodeOf(tree, w.Form().Q8)).top, 30 + px(142 + 7 * 32 + bar));
    // The worksheet's first D cell: the picture (313 x 278) is centred in
    // its 321 x 281 box at 400,120, and the cell lies past its 2 px border.
    const int table = NodeOf(tree, w.Form().Image1);
    EXPECT_EQ(tree.ScreenRect(tree.Cell(table, 0, 0)).left, 1000 + px(400 + 4 + 2));
    EXPECT_EQ(tree.ScreenRect(tree.HeaderCell(table, 0)).top, 30 + px(120 + 1 + 2 + bar));
    // "Выход" has its place below "Файл" even while the popup is closed.
    const ui::TRect exit = tree.ScreenRect(NodeNamed(tree, "Выход"));
    EXPECT_GE(exit.top, 30 + px(bar) - 1);
    EXPECT_GT(exit.Width(), 0);
    EXPECT_TRUE(tree.ScreenRect(ui::AccessibleTree::kRoot).Empty());
  }
}

// A window moved to an output of another scale tells its new places, as
// the screen reader's highlight must cover what the window now shows.
TEST(AccessibleTree, PlacesFollowARescale) {
  LabWindow w(1.0);
  const auto items = app::AccessibleItems(w.Form());
  const ui::AccessibleTree tree(w.App(), items);
  const int d = NodeOf(tree, w.Form().SpeedButton1);
  const ui::TRect before = tree.ScreenRect(d);
  w.Rescale(2.0);
  const ui::TRect after = tree.ScreenRect(d);
  EXPECT_EQ(after.left, 2 * before.left);
  EXPECT_EQ(after.Width(), 2 * before.Width());
  EXPECT_EQ(tree.ScreenRect(ui::AccessibleTree::kFrame).Width(), 2 * 792);
}

TEST(AccessibleTree, TextsAndStatesAreTheControlsOwn) {
  LabWindow w;
  const auto items = app::AccessibleItems(w.Form());
  const ui::AccessibleTree tree(w.App(), items);
  // The application, frame, bar, menu, item, the items, the worksheet's cells.
  EXPECT_EQ(tree.Nodes().size(), 3u + 2u + items.size() + 20u * 11u);
  const int d = NodeOf(tree, w.Form().J);
  const int q1 = NodeOf(tree, w.Form().Q1);
  const int file = NodeNamed(tree, "Файл");
  const int exit = NodeNamed(tree, "Выход");
  ASSERT_TRUE(d >= 0 && q1 >= 0 && file >= 0 && exit >= 0);
  EXPECT_EQ(tree.Node(d).role, ui::AccessibleRole::ToggleButton);
  EXPECT_EQ(tree.Node(q1).role, ui::AccessibleRole::Label);
  EXPECT_EQ(tree.Node(exit).role, ui::AccessibleRole::MenuItem);
  EXPECT_FALSE(tree.States(d).checked);
  EXPECT_FALSE(tree.States(exit).showing);
  // Names carry the levels, the inputs' descriptions all eight stages.
  EXPECT_EQ(tree.Name(d), "D 0");
  EXPECT_EQ(tree.Name(q1), "Q1 0");
  EXPECT_EQ(tree.Description(d), "Q1–Q8: 0 0 0 0 0 0 0 0. Вход данных D");
  w.Click(kD);
  w.Click(kC);
  EXPECT_TRUE(tree.States(d).checked);
  EXPECT_EQ(tree.Text(d), "1");
  EXPECT_EQ(tree.Text(q1), "1");
  EXPECT_EQ(tree.Name(d), "D 1");
  EXPECT_EQ(tree.Name(q1), "Q1 1");
  EXPECT_EQ(tree.Description(NodeOf(tree, w.Form().K)),
            "Q1–Q8: 1 0 0 0 0 0 0 0. Вход сброса R: 1 очищает все разряды");
  const std::vector<int> readers = tree.Readers(*w.Form().Q5);
  EXPECT_EQ(readers,
            (std::vector<int>{d, NodeOf(tree, w.Form().SpeedButton1), NodeOf(tree, w.Form().K)}));
  w.ClickSurface(18, 10);  // "Файл"
  EXPECT_TRUE(tree.States(file).expanded);
  EXPECT_TRUE(tree.States(exit).showing);
  // A caption that is the name: the name follows it.
  w.Form().SetCaption("Другое окно");
  EXPECT_EQ(tree.Name(ui::AccessibleTree::kFrame), "Другое окно");
  EXPECT_EQ(tree.Name(ui::AccessibleTree::kRoot), "Лабораторная работа");
}

// The keyboard's focus as the reader is told it: D's from the start while
// the window is active, then where Tab and the menu's keys take it.
TEST(AccessibleTree, FocusFollowsTheKeyboard) {
  LabWindow w;
  const auto items = app::AccessibleItems(w.Form());
  const ui::AccessibleTree tree(w.App(), items);
  const int d = NodeOf(tree, w.Form().J);
  const int c = NodeOf(tree, w.Form().SpeedButton1);
  const int file = NodeNamed(tree, "Файл");
  const int exit = NodeNamed(tree, "Выход");
  EXPECT_EQ(tree.FocusNode(), -1) << "an inactive window has no focus";
  Activate(w);
  EXPECT_EQ(tree.FocusNode(), d);
  EXPECT_TRUE(tree.States(d).focusable);
  EXPECT_TRUE(tree.States(d).focused);
  EXPECT_FALSE(tree.States(NodeOf(tree, w.Form().Q1)).focusable);
  w.Key(ui::Key::Tab);
  EXPECT_EQ(tree.FocusNode(), c);
  EXPECT_FALSE(tree.States(d).focused);
  w.Key(ui::Key::F10);
  EXPECT_EQ(tree.FocusNode(), file);
  EXPECT_TRUE(tree.States(file).selected);
  w.Key(ui::Key::Down);
  EXPECT_EQ(tree.FocusNode(), exit);
  EXPECT_TRUE(tree.States(exit).selected && tree.States(exit).focused);
  w.Key(ui::Key::Escape);
  EXPECT_EQ(tree.FocusNode(), c);
}

// The worksheet picture is its table: nineteen rows of D, C and R as the
// sheet's table gives them, the Q columns empty, under the header.
TEST(AccessibleTree, TheWorksheetIsATableOfTheSheetsRows) {
  LabWindow w;
  const auto items = app::AccessibleItems(w.Form());
  const ui::AccessibleTree tree(w.App(), items);
  const int table = NodeOf(tree, w.Form().Image1);
  ASSERT_GE(table, 0);
  EXPECT_EQ(tree.Node(table).role, ui::AccessibleRole::Table);
  EXPECT_EQ(tree.Name(table), "Таблица для заполнения");
  ASSERT_EQ(tree.TableRows(table), 19);
  ASSERT_EQ(tree.TableColumns(table), 11);
  EXPECT_EQ(tree.Text(tree.HeaderCell(table, 0)), "D");
  EXPECT_EQ(tree.Text(tree.HeaderCell(table, 10)), "Q8");
  const ui::TRect picture = tree.ScreenRect(table);
  for (int r = 0; r < 19; ++r) {
    const auto& row = testing_support::kWorksheetRows[static_cast<std::size_t>(r)];
    std::string shown;
    for (int col = 0; col < 11; ++col) {
      const int cell = tree.Cell(table, r, col);
      ASSERT_GE(cell, 0);
      shown += tree.Text(cell).empty() ? "." : tree.Text(cell);
      const ui::TRect place = tree.ScreenRect(cell);
      EXPECT_EQ(place.Intersection(picture), place) << r << "," << col;
    }
    EXPECT_EQ(shown,
              std::to_string(row.d) + std::to_string(row.c) + std::to_string(row.r) + "........")
        << "row " << r + 1;
  }
}

}  // namespace
