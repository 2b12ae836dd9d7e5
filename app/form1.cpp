#include "app/form1.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/creation_order.h"
#include "panel/control_lines.h"
#include "panel/panel_items.h"
#include "register/rules.h"
#include "sheet/sheet_items.h"
#include "ui/layout.h"

namespace app {

struct TForm1::Lines {
  panel::ButtonLine j, c, r;
  panel::IndicatorLine q1, q2, q3, q4, q5, q6, q7, q8;
  reg::RegisterLines view{j, c, r, q1, q2, q3, q4, q5, q6, q7, q8};
};

namespace {

const ui::ItemSpec* FindSpec(std::string_view name) {
  for (auto items : {panel::PanelItems(), sheet::SheetItems()}) {
    for (const ui::ItemSpec& spec : items) {
      if (spec.name == name) return &spec;
    }
  }
  return nullptr;
}

// A missing or mistyped item is a fault of the layout tables themselves.
template <class T>
T* Require(const ui::TForm& form, const char* name) {
  T* control = form.Find<T>(name);
  if (control == nullptr) {
    std::fprintf(stderr, "lab8: layout has no %s\n", name);
    std::abort();
  }
  return control;
}

}  // namespace

TForm1::TForm1(ui::TApplication& application) : ui::TForm(application.Fonts(), "Form1") {
  SetCaption("Лабораторная работа (сдвигающий регистр)");
  SetPosition({327, 174});
  SetBorderStyle(ui::TFormBorderStyle::bsSingle);
  SetBorderIcons({.biSystemMenu = true, .biMinimize = true, .biMaximize = false});
  SetColor(ui::clBtnFace);
  SetFont(ui::TFont{});  // "MS Sans Serif", 11 px, clWindowText
  SetClientSize(792, 546);
  CreateItems();
  BindRegister();
}

TForm1::~TForm1() = default;

void TForm1::CreateItems() {
  for (std::string_view name : CreationOrder()) {
    if (name == "MainMenu1") {
      MainMenu1 = &Create<ui::TMainMenu>("MainMenu1");
      N1 = &MainMenu1->Add("N1", "Файл");
      N2 = &N1->Add("N2", "Выход");
      N2->OnClick = [this](ui::TObject* sender) { N2Click(sender); };
      SetMenu(MainMenu1);
      continue;
    }
    const ui::ItemSpec* spec = FindSpec(name);
    if (spec == nullptr) {
      std::fprintf(stderr, "lab8: no layout record for %.*s\n", static_cast<int>(name.size()),
                   name.data());
      std::abort();
    }
    ui::CreateItem(*this, *spec);
  }
}

void TForm1::BindRegister() {
  J = Require<ui::TSpeedButton>(*this, "J");
  SpeedButton1 = Require<ui::TSpeedButton>(*this, "SpeedButton1");
  K = Require<ui::TSpeedButton>(*this, "K");
  Q1 = Require<ui::TStaticText>(*this, "Q1");
  Q2 = Require<ui::TStaticText>(*this, "Q2");
  Q3 = Require<ui::TStaticText>(*this, "Q3");
  Q4 = Require<ui::TStaticText>(*this, "Q4");
  Q5 = Require<ui::TStaticText>(*this, "Q5");
  Q6 = Require<ui::TStaticText>(*this, "Q6");
  Q7 = Require<ui::TStaticText>(*this, "Q7");
  Q8 = Require<ui::TStaticText>(*this, "Q8");
  Image1 = Require<ui::TImage>(*this, "Image1");
  Image2 = Require<ui::TImage>(*this, "Image2");
  using panel::ButtonLine;
  using panel::IndicatorLine;
  lines_.reset(new Lines{ButtonLine(*J), ButtonLine(*SpeedButton1), ButtonLine(*K),
                         IndicatorLine(*Q1), IndicatorLine(*Q2), IndicatorLine(*Q3),
                         IndicatorLine(*Q4), IndicatorLine(*Q5), IndicatorLine(*Q6),
                         IndicatorLine(*Q7), IndicatorLine(*Q8)});
  J->OnClick = [this](ui::TObject* sender) { JClick(sender); };
  SpeedButton1->OnClick = [this](ui::TObject* sender) { SpeedButton1Click(sender); };
  K->OnClick = [this](ui::TObject* sender) { KClick(sender); };
}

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
