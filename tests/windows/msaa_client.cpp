// A screen reader's side of the Windows program, from another process
// under the same wineserver: the window's MSAA tree through
// AccessibleObjectFromWindow, as single-threaded COM.
//   lab8_msaa_client loaded   whether the program has loaded oleacc.dll or
//                             uiautomationcore.dll (exit 0: neither)
//   lab8_msaa_client rows     prints the tree, checks its roles and names,
//                             does the worksheet's rows by accDoDefaultAction
//                             and checks Q1..Q8 after each
//   lab8_msaa_client exit     "Выход" by accDoDefaultAction
// Exit status: the number of failed checks (2 when the window is not there).
#include <oleacc.h>
#include <psapi.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sheet/worksheet_rows.h"

namespace {

// mingw-w64's liboleacc.a has an import thunk under IID_IAccessible.
constexpr IID kIidIAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const wchar_t kTitle[] = L"Лабораторная работа (сдвигающий регистр)";

int failures = 0;
void Check(const char* what, bool ok, const std::string& detail = {}) {
  std::printf("%s - %s%s%s\n", ok ? "ok  " : "FAIL", what, detail.empty() ? "" : ": ",
              detail.c_str());
  if (!ok) ++failures;
}

std::string Utf8(const wchar_t* text) {
  if (text == nullptr) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
  return s;
}

VARIANT Self() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

struct Node {
  IAccessible* object = nullptr;
  std::string name;
  long role = 0;
  int depth = 0;
};

std::string NameOf(IAccessible* a) {
  BSTR name = nullptr;
  if (FAILED(a->get_accName(Self(), &name))) return "<error>";
  std::string s = Utf8(name);
  SysFreeString(name);
  return s;
}
long RoleOf(IAccessible* a) {
  VARIANT role;
  VariantInit(&role);
  return SUCCEEDED(a->get_accRole(Self(), &role)) && role.vt == VT_I4 ? role.lVal : -1;
}
long StateOf(IAccessible* a) {
  VARIANT state;
  VariantInit(&state);
  return SUCCEEDED(a->get_accState(Self(), &state)) && state.vt == VT_I4 ? state.lVal : -1;
}

const char* RoleName(long role) {
  switch (role) {
    case ROLE_SYSTEM_CLIENT:
      return "client";
    case ROLE_SYSTEM_MENUBAR:
      return "menu bar";
    case ROLE_SYSTEM_MENUITEM:
      return "menu item";
    case ROLE_SYSTEM_PUSHBUTTON:
      return "push button";
    case ROLE_SYSTEM_STATICTEXT:
      return "static text";
    case ROLE_SYSTEM_GRAPHIC:
      return "graphic";
    case ROLE_SYSTEM_TABLE:
      return "table";
    case ROLE_SYSTEM_COLUMNHEADER:
      return "column header";
    case ROLE_SYSTEM_CELL:
      return "cell";
    default:
      return "other";
  }
}

// The whole tree, depth first, walked by accNavigate (first child, next).
void Walk(IAccessible* a, int depth, std::vector<Node>& out) {
  a->AddRef();
  out.push_back({a, NameOf(a), RoleOf(a), depth});
  VARIANT child;
  VARIANT self = Self();
  if (a->accNavigate(NAVDIR_FIRSTCHILD, self, &child) != S_OK) return;
  while (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
    IAccessible* c = nullptr;
    child.pdispVal->QueryInterface(kIidIAccessible, reinterpret_cast<void**>(&c));
    child.pdispVal->Release();
    if (c == nullptr) return;
    Walk(c, depth + 1, out);
    VARIANT next;
    const HRESULT hr = c->accNavigate(NAVDIR_NEXT, self, &next);
    c->Release();
    if (hr != S_OK) return;
    child = next;
  }
}

IAccessible* Find(const std::vector<Node>& tree, const std::string& line) {
  // A name is of its line: "Q1" of "Q1 0", "D" of "D 1".
  for (const Node& n : tree) {
    if (n.name == line || n.name.rfind(line + " ", 0) == 0) return n.object;
  }
  return nullptr;
}

// The level a name ends with.
char Level(IAccessible* a) {
  const std::string name = NameOf(a);
  return name.empty() ? '?' : name.back();
}

// The WinEvents heard from the program (an out-of-context hook, delivered
// while this thread pumps its messages).
int name_changes = 0;
int state_changes = 0;
void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD) {
  if (event == EVENT_OBJECT_NAMECHANGE) ++name_changes;
  if (event == EVENT_OBJECT_STATECHANGE) ++state_changes;
}

void Pump(DWORD milliseconds) {
  const DWORD until = GetTickCount() + milliseconds;
  for (DWORD now = GetTickCount(); now < until; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

bool WaitFor(IAccessible* a, char level) {
  for (int i = 0; i < 100; ++i) {
    if (Level(a) == level) return true;
    Pump(30);
  }
  return false;
}

int Rows(HWND window, IAccessible* frame) {
  std::vector<Node> tree;
  Walk(frame, 0, tree);
  for (const Node& n : tree) {
    std::printf("# %*s%s \"%s\"\n", 2 * n.depth, "", RoleName(n.role), n.name.c_str());
  }
  long count = 0;
  frame->get_accChildCount(&count);
  Check("the client area has the menu bar and the window's controls", count > 10,
        std::to_string(count));
  IAccessible* d = Find(tree, "D");
  IAccessible* c = Find(tree, "C");
  IAccessible* r = Find(tree, "R");
  std::vector<IAccessible*> stages;
  for (int k = 1; k <= 8; ++k) stages.push_back(Find(tree, "Q" + std::to_string(k)));
  bool all = d && c && r;
  for (IAccessible* q : stages) all = all && q;
  Check("D, C, R and Q1..Q8 are there", all);
  if (!all) return failures;
  Check("D, C, R are push buttons, Q1..Q8 static texts",
        RoleOf(d) == ROLE_SYSTEM_PUSHBUTTON && RoleOf(r) == ROLE_SYSTEM_PUSHBUTTON &&
            RoleOf(stages[0]) == ROLE_SYSTEM_STATICTEXT &&
            RoleOf(stages[7]) == ROLE_SYSTEM_STATICTEXT);
  Check("the buttons are focusable", (StateOf(d) & STATE_SYSTEM_FOCUSABLE) != 0);
  IAccessible* file = Find(tree, "Файл");
  IAccessible* exit = Find(tree, "Выход");
  Check(
      "the menu bar has \"Файл\" with \"Выход\" under it",
      file && exit && RoleOf(file) == ROLE_SYSTEM_MENUITEM && RoleOf(exit) == ROLE_SYSTEM_MENUITEM);
  bool table = false;
  for (const Node& n : tree) table = table || n.role == ROLE_SYSTEM_TABLE;
  Check("the worksheet is a table", table);
  // D's box on the screen, inside the window's client area.
  long left = 0, top = 0, width = 0, height = 0;
  const bool located = SUCCEEDED(d->accLocation(&left, &top, &width, &height, Self()));
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  Check("accLocation puts D inside the client area",
        located && width > 0 && height > 0 && left >= origin.x && top >= origin.y &&
            left + width <= origin.x + client.right && top + height <= origin.y + client.bottom,
        std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
            std::to_string(height) + " in client at " + std::to_string(origin.x) + "," +
            std::to_string(origin.y));
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                       Heard, pid, 0, WINEVENT_OUTOFCONTEXT);
  IAccessible* buttons[] = {d, c, r};
  int number = 0;
  for (const sheet::WorksheetRow& row : sheet::kWorksheetRows) {
    ++number;
    const int wanted[] = {row.d, row.c, row.r};
    bool acted = true;
    std::string inputs, checked;
    for (int b = 0; b < 3; ++b) {
      const char level = static_cast<char>('0' + wanted[b]);
      if (Level(buttons[b]) != level) {
        acted = SUCCEEDED(buttons[b]->accDoDefaultAction(Self())) && WaitFor(buttons[b], level) &&
                acted;
      }
      inputs += Level(buttons[b]);
      checked += (StateOf(buttons[b]) & STATE_SYSTEM_CHECKED) ? '1' : '0';
    }
    std::string shown;
    for (IAccessible* q : stages) shown += Level(q);
    char what[96];
    std::snprintf(what, sizeof what, "row %d: D C R = %d %d %d, stages %s", number, row.d, row.c,
                  row.r, row.stages);
    Check(what, acted && checked == inputs && shown == row.stages,
          "inputs " + inputs + ", checked " + checked + ", stages " + shown);
  }
  Pump(300);
  if (hook != nullptr) UnhookWinEvent(hook);
  Check("name and state changes were heard as WinEvents", name_changes > 0 && state_changes > 0,
        std::to_string(name_changes) + " name, " + std::to_string(state_changes) + " state");
  for (Node& n : tree) n.object->Release();
  return failures;
}

int Exit(IAccessible* frame) {
  std::vector<Node> tree;
  Walk(frame, 0, tree);
  IAccessible* exit = Find(tree, "Выход");
  Check("\"Выход\" takes its default action", exit && SUCCEEDED(exit->accDoDefaultAction(Self())));
  for (Node& n : tree) n.object->Release();
  return failures;
}

bool Loaded(HWND window, const wchar_t* module) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (process == nullptr) return true;  // cannot tell: say the worse
  HMODULE modules[512];
  DWORD bytes = 0;
  bool found = false;
  if (EnumProcessModules(process, modules, sizeof modules, &bytes)) {
    for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
      wchar_t name[MAX_PATH];
      if (GetModuleBaseNameW(process, modules[i], name, MAX_PATH) && lstrcmpiW(name, module) == 0) {
        found = true;
      }
    }
  } else {
    found = true;
  }
  CloseHandle(process);
  return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  HWND window = FindWindowW(L"SDL_app", kTitle);
  if (window == nullptr) {
    std::printf("FAIL - no window titled as the program's\n");
    return 2;
  }
  if (mode == L"loaded") {
    const bool oleacc = Loaded(window, L"oleacc.dll");
    const bool uia = Loaded(window, L"uiautomationcore.dll");
    std::printf("# oleacc.dll %s, uiautomationcore.dll %s\n", oleacc ? "loaded" : "not loaded",
                uia ? "loaded" : "not loaded");
    return oleacc || uia ? 1 : 0;
  }
  CoInitialize(nullptr);
  IAccessible* frame = nullptr;
  const HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                kIidIAccessible, reinterpret_cast<void**>(&frame));
  Check("AccessibleObjectFromWindow gives the client area's object",
        SUCCEEDED(hr) && frame != nullptr, std::to_string(static_cast<long>(hr)));
  if (frame == nullptr) return failures;
  Check("the client area is named as the window", NameOf(frame) == Utf8(kTitle), NameOf(frame));
  const int failed = mode == L"exit" ? Exit(frame) : Rows(window, frame);
  frame->Release();
  CoUninitialize();
  return failed;
}
