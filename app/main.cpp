// The program: start the application, create the main window, run.
#include <memory>

#include "app/command_line.h"
#include "app/start.h"
#include "ui/sdl_backend.h"

int main(int argc, char* argv[]) {
  if (const auto status = app::HandleCommandLine(argc, argv)) return *status;
  ui::TApplication application(std::make_unique<ui::SdlBackend>());
  app::Start(application);
  return application.Run();
}
