// The main window: its settings, its menu worked with the mouse, closing,
// and what survives a lost and restored window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/form1.h"
#include "app/start.h"
#include "tests/support/lab_window.h"
#include "ui/backends/headless_backend.h"
#include "ui/label.h"

namespace {

using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;

TEST(MainWindow, SettingsAndWindowSpec) {
  LabWindow w;
  const app::TForm1& f = w.Form();
  EXPECT_EQ(f.Caption(), "Лабораторная работа (сдвигающий регистр)");
  EXPECT_EQ(f.ClientWidth(), 792);
  EXPECT_EQ(f.ClientHeight(), 546);
  EXPECT_EQ(f.BorderStyle(), ui::TFormBorderStyle::bsSingle);
  EXPECT_TRUE(f.BorderIcons().biSystemMenu);
  EXPECT_TRUE(f.BorderIcons().biMinimize);
  EXPECT_FALSE(f.BorderIcons().biMaximize);
  EXPECT_EQ(f.Color(), ui::clBtnFace);
  EXPECT_EQ(f.Font().Name, "MS Sans Serif");
  EXPECT_EQ(f.Font().Height, 11);
  // What the desktop is asked for: caption, taskbar title, place and size.
  const ui::WindowSpec& spec = w.Screen().Spec();
  EXPECT_EQ(spec.title, "Лабораторная работа (сдвигающий регистр)");
  EXPECT_EQ(spec.icon_name, "Лабораторная работа");
  EXPECT_EQ(spec.position, (ui::TPoint{327, 174}));
  EXPECT_EQ(spec.size, (ui::TSize{792, 546 + w.MenuBarHeight()}));
  ASSERT_NE(spec.icon, nullptr);
  EXPECT_EQ(spec.icon->width, 32);
  EXPECT_EQ(spec.icon->height, 32);
  EXPECT_EQ(spec, w.App().SpecFor(f)) << "the window opened ahead is the form's own";
  EXPECT_EQ(f.N1->Caption(), "Файл");
  EXPECT_EQ(f.N2->Caption(), "Выход");
  ASSERT_EQ(f.N1->Items().size(), 1u);
}

TEST(MainWindow, IconIsWhiteLettersOnDarkGreenInSixteenColours) {
  LabWindow w;
  const ui::Bitmap& icon = *w.Screen().Spec().icon;
  int green = 0, white = 0;
  for (ui::Pixel p : icon.pixels) {
    if (p == ui::MakePixel(0, 128, 0)) ++green;
    if (p == ui::MakePixel(255, 255, 255)) ++white;
  }
  EXPECT_GT(green, 32 * 32 / 2);
  EXPECT_GT(white, 60);
  // L on the left half, R on the right: both halves carry white.
  int left = 0, right = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (icon.At(x, y) == ui::MakePixel(255, 255, 255)) (x < 16 ? left : right)++;
    }
  }
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 40);
}

TEST(MainWindow, CreatesItsFiftyThreeItemsWithTextsAboveDrawnItems) {
  LabWindow w;
  const auto& items = w.Form().Components();
  ASSERT_EQ(items.size(), 53u);
  EXPECT_EQ(items.front()->Name(), "Shape1");
  EXPECT_EQ(items[28]->Name(), "Image1");
  EXPECT_EQ(items[32]->Name(), "StaticText5");
  EXPECT_EQ(items.back()->Name(), "MainMenu1");
  // The letters were created after the frames, so they stand on its fill.
  const auto* d = w.Form().Find<ui::TLabel>("J1");
  ASSERT_NE(d, nullptr);
  int ink = 0;
  for (int y = d->Top(); y < d->Top() + d->Height(); ++y) {
    for (int x = d->Left(); x < d->Left() + d->Width(); ++x) {
      if (ui::PixelR(w.ClientPixel(x, y)) < 60) ++ink;
    }
  }
  EXPECT_GT(ink, 20);
}

// Where the menu lies on the surface: the bar's first item and its popup.
constexpr ui::TPoint kFile{18, 10};
constexpr ui::TPoint kExit{40, 30};

// The pixels under where the popup opens, to tell whether it is shown.
std::vector<ui::Pixel> PopupArea(const LabWindow& w) {
  std::vector<ui::Pixel> area;
  for (int y = 20; y < 45; ++y) {
    for (int x = 0; x < 100; ++x) area.push_back(w.Screen().ScreenAt(x, y));
  }
  return area;
}

TEST(MainWindow, FileExitClosesTheWindowWhateverTheRegisterShows) {
  LabWindow w;
  w.Click(testing_support::kD);
  w.Click(testing_support::kC);
  const auto before = PopupArea(w);
  w.ClickSurface(kFile.x, kFile.y);
  EXPECT_NE(PopupArea(w), before) << "popup not shown";
  EXPECT_FALSE(w.Form().Closed());
  w.ClickSurface(kExit.x, kExit.y);
  EXPECT_TRUE(w.Form().Closed());
}

TEST(MainWindow, PopupClosesOnEscapeOrAClickElsewhereWithoutClickingThrough) {
  LabWindow w;
  const auto closed = PopupArea(w);
  w.ClickSurface(kFile.x, kFile.y);
  ASSERT_NE(PopupArea(w), closed);
  w.Key(ui::Key::Escape);
  EXPECT_EQ(PopupArea(w), closed);
  w.ClickSurface(kFile.x, kFile.y);
  w.Click(testing_support::kD);  // on D: only dismisses the menu
  EXPECT_EQ(PopupArea(w), closed);
  EXPECT_FALSE(w.Form().J->Down());
  w.ClickSurface(kFile.x, kFile.y);
  w.ClickSurface(kFile.x, kFile.y);  // the title again folds it up
  EXPECT_EQ(PopupArea(w), closed);
  w.Click(testing_support::kD);
  EXPECT_TRUE(w.Form().J->Down());
  EXPECT_FALSE(w.Form().Closed());
}

TEST(MainWindow, CloseBoxEndsTheLoopWithStatusZero) {
  auto screen = std::make_unique<ui::HeadlessBackend>();
  ui::HeadlessBackend* raw = screen.get();
  ui::TApplication app(std::move(screen));
  app::Start(app);
  ui::InputEvent close;
  close.kind = ui::InputEvent::Kind::Close;
  ui::InputEvent click;
  click.kind = ui::InputEvent::Kind::MouseDown;
  raw->Queue(click);
  raw->Queue(close);
  raw->Queue(click);  // never reached: the loop ends at the close
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.MainForm()->Closed());
  ui::InputEvent next;
  EXPECT_TRUE(raw->WaitEvent(next));
}

TEST(MainWindow, RestoredWindowShowsEveryLevelAgain) {
  LabWindow w;
  w.Click(testing_support::kD);  // D = 1
  w.Click(testing_support::kC);  // C rises: Q1 = 1
  const std::vector<ui::Pixel> shown = w.Screen().Screen();
  const long long presented = w.Screen().PresentedPixels();
  w.Screen().LoseScreen();
  ui::InputEvent expose;
  expose.kind = ui::InputEvent::Kind::Expose;
  w.Send(expose);
  EXPECT_EQ(w.Screen().Screen(), shown);
  // The whole window sent again, once.
  EXPECT_EQ(w.Screen().PresentedPixels() - presented,
            static_cast<long long>(w.Screen().Width()) * w.Screen().Height());
  EXPECT_EQ(LevelAt(w, w.StageBox(1)), ShownLevel::One);
  EXPECT_EQ(LevelAt(w, w.StageBox(2)), ShownLevel::Zero);
}

}  // namespace
