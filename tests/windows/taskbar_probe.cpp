// Lists the top-level windows of the running program(s) of the given file
// name the way the Windows taskbar sees them, one line each, UTF-8:
//   button <text>            visible, unowned and no tool window (or an
//                            app window): it has a taskbar button
//   owned <text> | <owner>   visible and owned: no button of its own
// with " (minimised)" after a minimised one's text.  Hidden windows are
// left out.  Given a command, it then posts it to the button's window as
// the taskbar does for a click or its menu: minimize, restore or close.
// Exit status 1 when no window is found, 2 on a wrong command line.
//   taskbar_probe.exe lab8.exe [minimize|restore|close]
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// The file name of the process that made `window`, lower case.
std::wstring ProgramOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return {};
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  const bool found = QueryFullProcessImageNameW(process, 0, path, &size);
  CloseHandle(process);
  if (!found) return {};
  std::wstring name(path, size);
  const size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  CharLowerW(name.data());
  return name;
}

struct Search {
  std::wstring program;
  std::vector<std::string> lines;
  HWND button = nullptr;
};

std::string Shown(HWND window) {
  return Utf8(TextOf(window)) + (IsIconic(window) ? " (minimised)" : "");
}

BOOL CALLBACK Look(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(window) || ProgramOf(window) != search.program) return TRUE;
  const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  const HWND owner = GetWindow(window, GW_OWNER);
  if ((owner == nullptr && !(ex_style & WS_EX_TOOLWINDOW)) || (ex_style & WS_EX_APPWINDOW)) {
    search.lines.push_back("button " + Shown(window));
    search.button = window;
  } else if (owner != nullptr) {
    search.lines.push_back("owned " + Shown(window) + " | " + Utf8(TextOf(owner)));
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) return 2;
  WPARAM command = 0;
  if (argc == 3) {
    const std::wstring name = argv[2];
    if (name == L"minimize") {
      command = SC_MINIMIZE;
    } else if (name == L"restore") {
      command = SC_RESTORE;
    } else if (name == L"close") {
      command = SC_CLOSE;
    } else {
      return 2;
    }
  }
  Search search;
  search.program = argv[1];
  CharLowerW(search.program.data());
  EnumWindows(&Look, reinterpret_cast<LPARAM>(&search));
  // Bytes as they are: no text-mode translation of the UTF-8.
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  for (std::string line : search.lines) {
    line += '\n';
    DWORD written = 0;
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  if (command != 0 && search.button != nullptr) {
    // The taskbar brings the program forward for a click: let it.
    if (command == SC_RESTORE) SetForegroundWindow(search.button);
    PostMessageW(search.button, WM_SYSCOMMAND, command, 0);
  }
  return search.lines.empty() ? 1 : 0;
}
