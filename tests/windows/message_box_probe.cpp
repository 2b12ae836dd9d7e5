// What a user sees of a program's message box, and their click on its OK:
// waits (up to 20 s) for a visible message box with the given title, prints
// its text (UTF-8) and presses OK.  Exit status 1 when none came.
//   message_box_probe.exe <title>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The static text of the message box dialog, on Windows and in Wine.
constexpr int kMessageBoxText = 0xFFFF;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                      nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  for (int tries = 0; tries < 400; ++tries) {
    HWND box = FindWindowW(L"#32770", argv[1]);
    if (box != nullptr && IsWindowVisible(box)) {
      wchar_t text[1024] = {};
      GetDlgItemTextW(box, kMessageBoxText, text, 1024);
      std::printf("%s\n", Utf8(text).c_str());
      std::fflush(stdout);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return 0;
    }
    Sleep(50);
  }
  return 1;
}
