// The program: start the application, create the main window, run.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/scale_option.h"
#include "app/start.h"
#include "ui/sdl_backend.h"

int main(int argc, char* argv[]) {
  const app::ScaleChoice choice = app::ReadScaleChoice(argc, argv, std::getenv("LAB8_SCALE"));
  if (!choice.error.empty()) {
    std::fprintf(stderr, "lab8: %s\n", choice.error.c_str());
    return app::kUsageError;
  }
  if (!choice.warning.empty()) std::fprintf(stderr, "lab8: %s\n", choice.warning.c_str());
  ui::TApplication application(std::make_unique<ui::SdlBackend>());
  app::Start(application);
  application.RequestedScale = choice.scale;
  return application.Run();
}
