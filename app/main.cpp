// The program: start the application, create the main window, run.
#include <memory>

#include "app/start.h"
#include "ui/sdl_backend.h"

int main() {
  ui::TApplication application(std::make_unique<ui::SdlBackend>());
  app::Start(application);
  return application.Run();
}
