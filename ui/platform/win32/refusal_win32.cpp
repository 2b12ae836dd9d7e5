// A GUI program has no console: the line goes to the standard error for
// whoever reads it (a shell that redirects it, Wine's terminal), and the
// user sees the same sentence in a message box before the program ends.
#include <windows.h>

#include <string>

#include "ui/program_name.h"
#include "ui/refusal.h"

namespace ui {
namespace {

std::wstring Wide(const std::string& utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

}  // namespace

void SayRefusal(const std::string& sentence) {
  SayLine("%s", sentence.c_str());
  MessageBoxW(nullptr, Wide(sentence).c_str(), Wide(ProgramName()).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace ui
