// What the accessibility client's parts share: its checks, counted for
// the exit status, and UTF-8 from COM's strings.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace client {

inline int& Failures() {
  static int failures = 0;
  return failures;
}

inline void Check(const char* what, bool ok, const std::string& detail = {}) {
  std::printf("%s - %s%s%s\n", ok ? "ok  " : "FAIL", what, detail.empty() ? "" : ": ",
              detail.c_str());
  if (!ok) ++Failures();
}

inline std::string Utf8(const wchar_t* text) {
  if (text == nullptr) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace client
