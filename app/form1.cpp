/*
 * Builds the main window from its constant description and ties its controls to the register's
 * rules. A click goes from a control's OnClick to the method of the same name here, and from there
 * to the rule in reg, which works on the shared line view. The menu's N2 closes the window
 * instead.
 */
#include "app/form1.h"

#include <string>

#include "app/window_layout.h"
#include "panel/control_lines.h"
#include "register/rules.h"
#include "ui/layout.h"

namespace app {

struct TForm1::Lines {
  panel::ButtonLine j, c, r;
  panel::IndicatorLine q1, q2, q3, q4, q5, q6, q7, q8;
  // Declared last because members are initialised in order: the lines it is made from must exist
  // first.
  reg::RegisterLines view{j, c, r, q1, q2, q3, q4, q5, q6, q7, q8};
};

TForm1::TForm1(ui::TApplication& application) : ui::TForm(application.Fonts(), "Form1") {
  ui::ApplyFormSpec(*this, kForm1);
  const ui::Items<kCreationOrder> items(*this);
  J = &items.Get<panel::kJ>();
  SpeedButton1 = &items.Get<panel::kSpeedButton1>();
  K = &items.Get<panel::kK>();
  Q1 = &items.Get<panel::kQ1>();
  Q2 = &items.Get<panel::kQ2>();
  Q3 = &items.Get<panel::kQ3>();
  Q4 = &items.Get<panel::kQ4>();
  Q5 = &items.Get<panel::kQ5>();
  Q6 = &items.Get<panel::kQ6>();
  Q7 = &items.Get<panel::kQ7>();
  Q8 = &items.Get<panel::kQ8>();
  Image1 = &items.Get<sheet::kImage1>();
  Image2 = &items.Get<sheet::kImage2>();
  MainMenu1 = &items.Get<kMainMenu1>();
  N1 = MainMenu1->Find(std::string(kN1.name));
  N2 = MainMenu1->Find(std::string(kN2.name));

  using panel::ButtonLine;
  using panel::IndicatorLine;
  // The lines wrap the controls, so every pointer above must be set by now. The view is left out
  // of the list and takes its own initializer.
  lines_.reset(new Lines{ButtonLine(*J), ButtonLine(*SpeedButton1), ButtonLine(*K),
                         IndicatorLine(*Q1), IndicatorLine(*Q2), IndicatorLine(*Q3),
                         IndicatorLine(*Q4), IndicatorLine(*Q5), IndicatorLine(*Q6),
                         IndicatorLine(*Q7), IndicatorLine(*Q8)});
  J->OnClick = [this](ui::TObject* sender) { JClick(sender); };
  SpeedButton1->OnClick = [this](ui::TObject* sender) { SpeedButton1Click(sender); };
  K->OnClick = [this](ui::TObject* sender) { KClick(sender); };
  N2->OnClick = [this](ui::TObject* sender) { N2Click(sender); };
}

// Defaulted here, not in the header, because unique_ptr can delete Lines only where the type is
// complete.
TForm1::~TForm1() = default;

void TForm1::JClick(ui::TObject* /*sender*/) {
  reg::JClick(lines_->view);
}
void TForm1::SpeedButton1Click(ui::TObject* /*sender*/) {
  reg::SpeedButton1Click(lines_->view);
}
void TForm1::KClick(ui::TObject* /*sender*/) {
  reg::KClick(lines_->view);
}
void TForm1::Raschet() {
  reg::Raschet(lines_->view);
}
void TForm1::N2Click(ui::TObject* /*sender*/) {
  Close();
}

}  // namespace app
