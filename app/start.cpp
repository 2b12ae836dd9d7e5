#include "app/start.h"

#include "assets/icon.h"

namespace app {

TForm1& Start(ui::TApplication& application) {
  application.Initialize();
  application.Title = kApplicationTitle;
  application.Icon = assets::ApplicationIcon();
  return application.CreateForm<TForm1>();
}

}  // namespace app
