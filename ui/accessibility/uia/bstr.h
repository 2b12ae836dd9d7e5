// A UTF-8 text as COM's string, as both bridges answer their clients.
#pragma once

#include <windows.h>

#include <string>

namespace ui::uia {

// nullptr for an empty text (as MSAA's clients take "no name") or when
// there is no memory.
inline BSTR Bstr(const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (text != nullptr) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text, length);
  }
  return text;
}

}  // namespace ui::uia
