#include "app/start.h"

#include <string>

#include "app/carried_fonts.h"
#include "app/start_ahead.h"
#include "app/window_layout.h"
#include "assets/icon.h"
#include "ui/menu.h"

namespace app {
namespace {

// The desktop's name for the program, its launcher's (CMakeLists.txt).
constexpr const char* kAppId = LAB8_APP_ID;

}  // namespace

ui::WindowSpec MainWindowSpec(const ui::TApplication& application) {
  ui::WindowSpec spec;
  spec.title = kForm1.caption;
  spec.icon_name = application.Title;
  spec.wm_class = application.WmClass;
  spec.app_id = application.AppId;
  spec.position = kForm1.position;
  // The form has its menu bar above the client area.
  spec.size = {kForm1.client_width, kForm1.client_height + ui::MenuBar::kHeight};
  spec.minimize_box = kForm1.border_icons.biMinimize;
  spec.icon = application.Icon.width > 0 ? &application.Icon : nullptr;
  spec.scale = application.RequestedScale;
  return spec;
}

TForm1& Start(ui::TApplication& application) {
  application.Initialize();
  application.Title = kApplicationTitle;
  application.AppId = kAppId;
  application.Icon = assets::ApplicationIcon();
  // The window opens while the fonts and pictures are read beside it; the
  // environment is set first, as nothing may change it once a thread runs.
  const ui::WindowSpec window = MainWindowSpec(application);
  application.Back().PrepareEnvironment(window);
  application.Fonts().Carry(CarriedFaces());
  StartAhead ahead(application.Fonts());
  application.OpenAhead(window, [&ahead](double scale) { ahead.GiveScale(scale); });
  ahead.Join();
  application.Back().ReleaseEnvironment();
  // Every face of the description is resolved now: a window without any
  // text would be of no use.
  if (const std::string missing = application.Fonts().MissingFaces(); !missing.empty()) {
    application.RefuseToShow("no font to draw the texts with: " + missing);
  }
  TForm1& form = application.CreateForm<TForm1>();
  ahead.GivePictures(form);
  return form;
}

}  // namespace app
