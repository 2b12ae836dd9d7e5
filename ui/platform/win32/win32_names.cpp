/*
 * Converts the program's UTF-8 name to UTF-16 and joins a suffix to it with a dot.
 */
#include "ui/platform/win32/win32_names.h"

#include <windows.h>

#include "ui/program_name.h"

namespace ui::win32 {

std::wstring Wide(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  // The length counts the terminating NUL: 0 is a failed conversion, 1 an empty text.
  if (length <= 1) return {};
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
  text.resize(static_cast<size_t>(length - 1));
  return text;
}

std::wstring ProgramScoped(const wchar_t* what) {
  return Wide(ProgramName()) + L"." + what;
}

}  // namespace ui::win32
