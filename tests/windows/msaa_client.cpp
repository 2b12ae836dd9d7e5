// A screen reader's side of the Windows program, from another process
// under the same wineserver: the window's MSAA tree through
// AccessibleObjectFromWindow, and its UI Automation tree (uia_view.h), as
// single-threaded COM (a multithreaded client hangs in Wine's UiaNavigate).
//   lab8_msaa_client loaded DLL...
//                             whether the program has loaded any of the
//                             DLLs named (exit 0: none)
//   lab8_msaa_client uia      prints the UI Automation tree, checks its
//                             names, control types, help texts and
//                             navigation against the MSAA tree, does the
//                             worksheet's rows by accDoDefaultAction and
//                             checks Q1..Q8 in the UIA names after each
//   lab8_msaa_client rows     prints the MSAA tree, checks its roles and
//                             names, does the worksheet's rows by
//                             accDoDefaultAction and checks Q1..Q8 after each
//   lab8_msaa_client exit     "Выход" by accDoDefaultAction
// Exit status: the number of failed checks (2 when the window is not there).
#include <oleacc.h>
#include <psapi.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sheet/worksheet_rows.h"
#include "tests/windows/client_check.h"
#include "tests/windows/uia_view.h"

namespace {

// mingw-w64's liboleacc.a has an import thunk under IID_IAccessible.
constexpr IID kIidIAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const wchar_t kTitle[] = L"Лабораторная работа (сдвигающий регистр)";

using client::Check;
using client::Utf8;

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

// The worksheet's 19 rows, each input set by accDoDefaultAction where it
// shows another level, then the stages as `shown` reads them checked (read
// again for up to a second: a reader's view may follow the screen late).
void DoRows(IAccessible* const (&buttons)[3], const std::function<std::string()>& shown) {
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
    std::string stages = shown();
    for (int i = 0; i < 30 && stages != row.stages; ++i) {
      Pump(30);
      stages = shown();
    }
    char what[96];
    std::snprintf(what, sizeof what, "row %d: D C R = %d %d %d, stages %s", number, row.d, row.c,
                  row.r, row.stages);
    Check(what, acted && checked == inputs && stages == row.stages,
          "inputs " + inputs + ", checked " + checked + ", stages " + stages);
  }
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
  if (!all) return client::Failures();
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
  DoRows(buttons, [&] {
    std::string shown;
    for (IAccessible* q : stages) shown += Level(q);
    return shown;
  });
  Pump(300);
  if (hook != nullptr) UnhookWinEvent(hook);
  Check("name and state changes were heard as WinEvents", name_changes > 0 && state_changes > 0,
        std::to_string(name_changes) + " name, " + std::to_string(state_changes) + " state");
  for (Node& n : tree) n.object->Release();
  return client::Failures();
}

int Exit(IAccessible* frame) {
  std::vector<Node> tree;
  Walk(frame, 0, tree);
  IAccessible* exit = Find(tree, "Выход");
  Check("\"Выход\" takes its default action", exit && SUCCEEDED(exit->accDoDefaultAction(Self())));
  for (Node& n : tree) n.object->Release();
  return client::Failures();
}

// --- UI Automation ----------------------------------------------------------

std::string DescriptionOf(IAccessible* a) {
  BSTR text = nullptr;
  if (FAILED(a->get_accDescription(Self(), &text))) return "<error>";
  std::string s = Utf8(text);
  SysFreeString(text);
  return s;
}

bool IsCell(long role) {
  return role == ROLE_SYSTEM_CELL || role == ROLE_SYSTEM_COLUMNHEADER;
}

// The table's first row through UiaNavigate: its eleven header items, then
// the first row's data item for D, "1".
void CheckTableStart(const client::UiaElement* table) {
  std::string header;
  bool headers = table != nullptr;
  HUIANODE cell = table != nullptr ? client::UiaStep(table->node, client::kUiaFirst) : nullptr;
  for (int i = 0; i < 11 && cell != nullptr; ++i) {
    header += (i ? " " : "") + client::UiaName(cell);
    headers = headers && client::UiaType(cell) == client::kUiaHeaderItem;
    HUIANODE next = client::UiaStep(cell, client::kUiaNext);
    UiaNodeRelease(cell);
    cell = next;
  }
  const bool first = cell != nullptr && client::UiaType(cell) == client::kUiaDataItem &&
                     client::UiaName(cell) == "1";
  if (cell != nullptr) UiaNodeRelease(cell);
  Check("the table's children begin with header items D C R Q1..Q8, then data item \"1\"",
        headers && header == "D C R Q1 Q2 Q3 Q4 Q5 Q6 Q7 Q8" && first, header);
}

int Uia(HWND window, IAccessible* frame) {
  HUIANODE root = nullptr;
  const HRESULT hr = UiaNodeFromHandle(window, &root);
  Check("UiaNodeFromHandle gives the window's node", SUCCEEDED(hr) && root != nullptr,
        std::to_string(static_cast<long>(hr)));
  if (root == nullptr) return client::Failures();
  std::vector<Node> msaa;
  Walk(frame, 0, msaa);
  {
    const client::UiaView view(root);
    view.Print();
    // Both trees tell the same names in the same order and depth (the
    // UIA walk leaves out the table's cells).
    std::vector<Node> told;
    for (const Node& n : msaa) {
      if (!IsCell(n.role)) told.push_back(n);
    }
    const auto& elements = view.Elements();
    std::string differs;
    for (std::size_t i = 0; i < told.size() && i < elements.size() && differs.empty(); ++i) {
      if (told[i].name != elements[i].name || told[i].depth != elements[i].depth) {
        differs = "\"" + told[i].name + "\" / \"" + elements[i].name + "\"";
      }
    }
    Check("the UIA tree has the MSAA tree's names, in its order and depth",
          told.size() == elements.size() && differs.empty() && elements.size() > 25,
          std::to_string(elements.size()) + " UIA, " + std::to_string(told.size()) + " MSAA " +
              differs);
    Check("the window's node is the frame, named as the window",
          elements[0].name == Utf8(kTitle) && elements[0].type == client::kUiaPane,
          elements[0].name);
    // Control types by role, and the names with the levels.
    const auto type_is = [&](const std::string& name, long type) {
      const client::UiaElement* e = view.Find(name);
      return e != nullptr && e->name == name && e->type == type;
    };
    Check("D, C, R are focusable buttons named with their levels",
          type_is("D 0", client::kUiaButton) && type_is("C 0", client::kUiaButton) &&
              type_is("R 0", client::kUiaButton) && client::UiaFocusable(view.Find("D")->node));
    bool stages = true;
    for (int k = 1; k <= 8; ++k) {
      stages = stages && type_is("Q" + std::to_string(k) + " 0", client::kUiaText);
    }
    Check("Q1..Q8 are texts named with their levels", stages);
    const client::UiaElement* file = view.Find("Файл");
    const client::UiaElement* exit = view.Find("Выход");
    // The menu bar comes just before its menu in the walk.
    const client::UiaElement* bar = file != nullptr && file != elements.data() ? file - 1 : nullptr;
    Check("a menu bar with menu item \"Файл\", \"Выход\" a menu item under it",
          bar != nullptr && bar->type == client::kUiaMenuBar &&
              file->type == client::kUiaMenuItem && exit != nullptr &&
              exit->type == client::kUiaMenuItem && exit->depth == file->depth + 1);
    // The pictures: images (the worksheet a table) with the MSAA
    // descriptions as their help texts.
    int images = 0;
    std::string helps;
    bool told_alike = true;
    const client::UiaElement* table = nullptr;
    for (const client::UiaElement& e : elements) {
      if (e.type == client::kUiaTable) table = &e;
      if (e.type != client::kUiaImage && e.type != client::kUiaTable) continue;
      ++images;
      const std::string help = client::UiaHelpText(e.node);
      IAccessible* same = Find(msaa, e.name);
      told_alike = told_alike && same != nullptr && !help.empty() && help == DescriptionOf(same);
      helps += " \"" + e.name + "\"";
    }
    Check("the pictures are images and a table, their help texts the MSAA descriptions",
          images >= 2 && table != nullptr && told_alike, std::to_string(images) + helps);
    CheckTableStart(table);
    // Navigation back up and across.
    const client::UiaElement* d = view.Find("D");
    const client::UiaElement* c = view.Find("C");
    HUIANODE parent = client::UiaStep(c->node, client::kUiaParent);
    HUIANODE before = client::UiaStep(c->node, client::kUiaPrevious);
    const std::string parent_name = parent != nullptr ? client::UiaName(parent) : "<none>";
    const std::string before_name = before != nullptr ? client::UiaName(before) : "<none>";
    if (parent != nullptr) UiaNodeRelease(parent);
    if (before != nullptr) UiaNodeRelease(before);
    Check("from C, UiaNavigate goes up to the frame and back to D",
          parent_name == elements[0].name && before_name == d->name,
          parent_name + " / " + before_name);
    // The rows, done through MSAA, told by the UIA names of Q1..Q8.
    std::vector<HUIANODE> levels;
    for (int k = 1; k <= 8; ++k) levels.push_back(view.Find("Q" + std::to_string(k))->node);
    IAccessible* buttons[] = {Find(msaa, "D"), Find(msaa, "C"), Find(msaa, "R")};
    if (buttons[0] && buttons[1] && buttons[2]) {
      DoRows(buttons, [&] {
        std::string shown;
        for (HUIANODE q : levels) {
          const std::string name = client::UiaName(q);
          shown += name.empty() ? '?' : name.back();
        }
        return shown;
      });
    } else {
      Check("D, C, R are there through MSAA", false);
    }
  }
  UiaNodeRelease(root);
  for (Node& n : msaa) n.object->Release();
  return client::Failures();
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
  // Every line out at once, also from a client that stops.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  HWND window = FindWindowW(L"SDL_app", kTitle);
  if (window == nullptr) {
    std::printf("FAIL - no window titled as the program's\n");
    return 2;
  }
  if (mode == L"loaded") {
    bool any = false;
    std::printf("#");
    for (int i = 2; i < argc; ++i) {
      const bool loaded = Loaded(window, argv[i]);
      any = any || loaded;
      std::printf("%s %ls %s", i == 2 ? "" : ",", argv[i], loaded ? "loaded" : "not loaded");
    }
    std::printf("\n");
    return any ? 1 : 0;
  }
  CoInitialize(nullptr);
  IAccessible* frame = nullptr;
  const HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                kIidIAccessible, reinterpret_cast<void**>(&frame));
  Check("AccessibleObjectFromWindow gives the client area's object",
        SUCCEEDED(hr) && frame != nullptr, std::to_string(static_cast<long>(hr)));
  if (frame == nullptr) return client::Failures();
  Check("the client area is named as the window", NameOf(frame) == Utf8(kTitle), NameOf(frame));
  const int failed = mode == L"exit"  ? Exit(frame)
                     : mode == L"uia" ? Uia(window, frame)
                                      : Rows(window, frame);
  frame->Release();
  CoUninitialize();
  return failed;
}
