// The program: start the application, create the main window, show it,
// let assistive technology see it when the desktop asks for that, run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/accessible_items.h"
#include "app/command_line.h"
#include "app/scale_option.h"
#include "app/start.h"
#include "ui/accessibility/accessibility.h"
#include "ui/backends/sdl/sdl_backend.h"
#include "ui/process.h"
#include "ui/program_name.h"
#include "ui/refusal.h"

int main(int argc, char* argv[]) {
  ui::GiveProgramName(app::kProgramName);
  app::WindowOptions options;
  if (const auto status = app::HandleCommandLine(argc, argv, options)) return *status;
  std::string warning;
  const double from_environment = app::ScaleFromEnvironment(std::getenv("LAB8_SCALE"), warning);
  if (!warning.empty()) ui::SayLine("%s", warning.c_str());
  ui::TApplication application(std::make_unique<ui::SdlBackend>());
  // Before the start, which opens the window.
  application.RequestedScale = options.scale > 0 ? options.scale : from_environment;
  app::TForm1& form = app::Start(application);
  std::string error;
  if (!application.Show(error)) {
    ui::SayRefusal(error);
    return 1;
  }
  // What only the start needed (its reading, its thread's share) goes back.
  ui::process::GiveBackFreeMemory();
  const auto accessibility =
      ui::FollowDesktopAccessibility(application, app::AccessibleItems(form));
  const int status = application.Run();
  // The window is down by now.  What assistive technology started ends
  // too, unless a peer it waits on does not answer: then the process ends
  // without it rather than hang on (nothing of it is written anywhere).
  constexpr auto kAccessibilityEnds = std::chrono::seconds(1);
  if (accessibility != nullptr && !accessibility->End(kAccessibilityEnds)) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
