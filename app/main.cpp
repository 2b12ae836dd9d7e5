// The program: start the application, create the main window, run.
#include <memory>

#include "app/command_line.h"
#include "app/form1.h"
#include "assets/icon.h"
#include "ui/application.h"
#include "ui/sdl_backend.h"

int main(int argc, char* argv[]) {
  if (const auto status = app::HandleCommandLine(argc, argv)) return *status;
  ui::TApplication application(std::make_unique<ui::SdlBackend>());
  application.Initialize();
  application.Title = "Лабораторная работа";
  application.Icon = assets::ApplicationIcon();
  application.CreateForm<app::TForm1>();
  return application.Run();
}
