// The program: start the application, create the main window, show it,
// let assistive technology see it when the desktop asks for that, run.
#include <cstdio>
#include <memory>
#include <string>

#include "app/accessible_items.h"
#include "app/command_line.h"
#include "app/start.h"
#include "ui/accessibility.h"
#include "ui/sdl_backend.h"

int main(int argc, char* argv[]) {
  if (const auto status = app::HandleCommandLine(argc, argv)) return *status;
  ui::TApplication application(std::make_unique<ui::SdlBackend>());
  app::TForm1& form = app::Start(application);
  std::string error;
  if (!application.Show(error)) {
    std::fprintf(stderr, "lab8: %s\n", error.c_str());
    return 1;
  }
  const auto accessibility =
      ui::FollowDesktopAccessibility(application, app::AccessibleItems(form));
  return application.Run();
}
