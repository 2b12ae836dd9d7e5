// A GUI program has no console: the line goes to the standard error for
// whoever reads it (a shell that redirects it, Wine's terminal), and the
// user sees the same sentence in a message box before the program ends.
#include <windows.h>

#include <string>

#include "ui/platform/win32/win32_names.h"
#include "ui/program_name.h"
#include "ui/refusal.h"

namespace ui {

void SayRefusal(const std::string& sentence) {
  SayLine("%s", sentence.c_str());
  MessageBoxW(nullptr, win32::Wide(sentence.c_str()).c_str(), win32::Wide(ProgramName()).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace ui
