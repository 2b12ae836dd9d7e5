// Clicks asked for from outside the mouse (assistive technology): posted to
// the UI thread, each becomes the press and release a mouse would make at
// the target's place, so everything after is the mouse's own path.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/lab_window.h"

namespace {

using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;

ui::InputEvent InvokeOn(const ui::TComponent& target) {
  ui::InputEvent e;
  e.kind = ui::InputEvent::Kind::Invoke;
  e.target = &target;
  return e;
}

// Handles everything posted so far, as the message loop does.
void Pump(LabWindow& w) {
  ui::InputEvent e;
  while (w.Screen().WaitEvent(e)) w.App().Dispatch(e);
}

ui::TRect ButtonBox(const ui::TSpeedButton& b) {
  return b.BoundsRect();
}

TEST(Invoke, ButtonsShiftAndRepaintAsClicksDoAtEveryScale) {
  for (double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    LabWindow w(scale);
    app::TForm1& f = w.Form();
    w.App().Post(InvokeOn(*f.J));
    w.App().Post(InvokeOn(*f.SpeedButton1));
    Pump(w);
    EXPECT_TRUE(f.J->Down());
    EXPECT_TRUE(f.SpeedButton1->Down());
    EXPECT_FALSE(f.K->Down());
    // The shift is on the screen, not only in the captions.
    if (scale == 1.0) {
      EXPECT_EQ(LevelAt(w, ButtonBox(*f.J)), ShownLevel::One);
      EXPECT_EQ(LevelAt(w, w.StageBox(1)), ShownLevel::One);
      EXPECT_EQ(LevelAt(w, w.StageBox(2)), ShownLevel::Zero);
    }
    EXPECT_EQ(f.Q1->Caption(), "1");
    EXPECT_EQ(f.Q2->Caption(), "0");
    // R clears; a second invoke lets it up again, as a second click does.
    w.App().Post(InvokeOn(*f.K));
    w.App().Post(InvokeOn(*f.K));
    Pump(w);
    EXPECT_EQ(f.Q1->Caption(), "0");
    EXPECT_FALSE(f.K->Down());
  }
}

TEST(Invoke, MenuItemsOpenTheirPopupAndExitEndsTheLoop) {
  LabWindow w;
  app::TForm1& f = w.Form();
  w.App().Post(InvokeOn(*f.N1));
  Pump(w);
  ASSERT_NE(f.Bar(), nullptr);
  EXPECT_TRUE(f.Bar()->PopupOpen());
  w.App().Post(InvokeOn(*f.N1));  // a second click on "Файл" closes it
  Pump(w);
  EXPECT_FALSE(f.Bar()->PopupOpen());
  // "Выход" from a closed menu: the popup opens, the item is chosen.
  w.Screen().Queue(InvokeOn(*f.N2));
  EXPECT_EQ(w.App().Run(), 0);
  EXPECT_TRUE(f.Closed());
}

TEST(Invoke, AClickWhileAPopupIsOpenOnlyClosesIt) {
  LabWindow w;
  app::TForm1& f = w.Form();
  w.App().Post(InvokeOn(*f.N1));
  w.App().Post(InvokeOn(*f.J));
  Pump(w);
  EXPECT_FALSE(f.Bar()->PopupOpen());
  EXPECT_FALSE(f.J->Down());
  EXPECT_FALSE(f.Closed());
}

TEST(Invoke, TargetsTheFormDoesNotShowDoNothing) {
  LabWindow w;
  LabWindow other;
  app::TForm1& f = w.Form();
  w.App().Post(InvokeOn(*other.Form().J));  // another window's button
  w.App().Post(InvokeOn(*f.MainMenu1));     // a component without a place
  w.App().Post(InvokeOn(f));
  Pump(w);
  EXPECT_FALSE(f.J->Down());
  EXPECT_FALSE(other.Form().J->Down());
  EXPECT_FALSE(f.Bar()->PopupOpen());
  EXPECT_FALSE(f.Closed());
}

TEST(Invoke, SendReturnsOnceTheUiThreadHasHandledIt) {
  LabWindow w;
  app::TForm1& f = w.Form();
  f.J->SetDown(true);
  f.J->SetCaption("1");  // as JClick leaves it: D = 1
  std::atomic<bool> done{false};
  bool handled = false;
  std::string q1_after;
  std::thread assistive([&] {
    handled = w.App().Send(InvokeOn(*f.SpeedButton1), std::chrono::seconds(5));
    const auto lock = w.App().ModelLock();
    q1_after = f.Q1->Caption();
    done = true;
  });
  ui::InputEvent e;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    if (w.Screen().WaitEvent(e)) {
      w.App().Dispatch(e);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  assistive.join();
  EXPECT_TRUE(handled);
  EXPECT_EQ(q1_after, "1");
  // Once the loop has ended nothing is handled any more: Send says so at once.
  EXPECT_EQ(w.App().Run(), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(w.App().Send(InvokeOn(*f.K), std::chrono::seconds(5)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
