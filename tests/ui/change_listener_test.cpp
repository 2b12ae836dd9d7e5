// The form's one observer hears of every visible change that is not only
// pixels, and of nothing that did not change.
#include "ui/accessibility/change_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/lab_window.h"

namespace {

using testing_support::kC;
using testing_support::kD;
using testing_support::LabWindow;

struct Recorder : ui::ChangeListener {
  std::vector<std::string> heard;
  void CaptionChanged(const ui::TComponent& c, const std::string& before) override {
    heard.push_back(c.Name() + " caption was " + before);
  }
  void StateChanged(const ui::TComponent& c) override { heard.push_back(c.Name() + " state"); }
};

TEST(ChangeListener, HearsCaptionsStatesAndMenusInTheOrderTheyChange) {
  LabWindow w;
  app::TForm1& f = w.Form();
  Recorder r;
  f.SetChangeListener(&r);
  w.Click(kD);
  w.Click(kC);
  EXPECT_EQ(r.heard,
            (std::vector<std::string>{"J state", "J caption was 0",                        // D = 1
                                      "SpeedButton1 state", "SpeedButton1 caption was 0",  // C = 1
                                      "Q1 caption was 0"}));  // the shift
  r.heard.clear();
  // The same values again: nothing changed, nothing heard.
  f.Q1->SetCaption("1");
  f.J->SetDown(true);
  f.SetCaption(f.Caption());
  EXPECT_TRUE(r.heard.empty());

  ui::InputEvent focus;
  focus.kind = ui::InputEvent::Kind::Activate;
  w.Send(focus);
  w.Send(focus);
  w.ClickSurface(18, 10);  // "Файл" opens
  w.Key(ui::Key::Escape);  // and closes
  f.N2->SetCaption("Выйти");
  f.SetCaption("Окно");
  EXPECT_EQ(r.heard,
            (std::vector<std::string>{"Form1 state", "N1 state", "N1 state", "N2 caption was Выход",
                                      "Form1 caption was Лабораторная работа "
                                      "(сдвигающий регистр)"}));
  f.SetChangeListener(nullptr);
  w.Click(kD);
  EXPECT_EQ(r.heard.size(), 5u);
}

}  // namespace
