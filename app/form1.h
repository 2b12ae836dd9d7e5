// The main window: the register panel, the lab sheet and the menu, with the
// register's click handlers as its methods.
#pragma once

#include <memory>

#include "register/line_control.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/menu.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

namespace app {

class TForm1 : public ui::TForm {
 public:
  explicit TForm1(ui::TApplication& application);
  ~TForm1() override;

  // The register's controls.
  ui::TSpeedButton* J = nullptr;
  ui::TSpeedButton* SpeedButton1 = nullptr;
  ui::TSpeedButton* K = nullptr;
  ui::TStaticText* Q1 = nullptr;
  ui::TStaticText* Q2 = nullptr;
  ui::TStaticText* Q3 = nullptr;
  ui::TStaticText* Q4 = nullptr;
  ui::TStaticText* Q5 = nullptr;
  ui::TStaticText* Q6 = nullptr;
  ui::TStaticText* Q7 = nullptr;
  ui::TStaticText* Q8 = nullptr;
  // The pictures and the menu.
  ui::TImage* Image1 = nullptr;
  ui::TImage* Image2 = nullptr;
  ui::TMainMenu* MainMenu1 = nullptr;
  ui::TMenuItem* N1 = nullptr;
  ui::TMenuItem* N2 = nullptr;

  void JClick(ui::TObject* sender);
  void SpeedButton1Click(ui::TObject* sender);
  void KClick(ui::TObject* sender);
  void Raschet();
  void N2Click(ui::TObject* sender);

 private:
  struct Lines;  // the register's view of its controls
  std::unique_ptr<Lines> lines_;
};

}  // namespace app
