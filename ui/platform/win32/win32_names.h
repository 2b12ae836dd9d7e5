// The names a Windows program registers for itself (window classes,
// window properties, messages), each under the program's own name
// (program_name.h): "<name>.<what>".
#pragma once

#include <string>

namespace ui::win32 {

std::wstring ProgramScoped(const wchar_t* what);

// UTF-8 as Windows takes text.
std::wstring Wide(const char* utf8);

}  // namespace ui::win32
