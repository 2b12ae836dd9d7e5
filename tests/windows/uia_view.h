// The window's UI Automation tree as a client sees it through Wine 8's
// uiautomationcore: the raw view walked by UiaNavigate from the window's
// node (UiaNodeFromHandle), and the properties Wine's client side answers
// (name, control type, help text, keyboard focusability).  Patterns,
// rectangles, focus and point look-ups and events abort or fail there,
// so only real Windows shows those (docs/ARCHITECTURE.md).
#pragma once

#include <windows.h>
// clang-format off
#include <oleauto.h>
// clang-format on

#include <string>
#include <vector>

// UI Automation's client side, which mingw-w64 10 does not declare; the
// import library is made from uiautomationcore.def.
extern "C" {
typedef void* HUIANODE;
struct UiaCondition {
  int type;  // 0: true
};
struct UiaCacheRequest {
  UiaCondition* view;
  int scope;  // 1: the element
  int* properties;
  int property_count;
  int* patterns;
  int pattern_count;
  int mode;  // 1: full elements
};
HRESULT WINAPI UiaNodeFromHandle(HWND window, HUIANODE* node);
HRESULT WINAPI UiaGetPropertyValue(HUIANODE node, int property, VARIANT* value);
HRESULT WINAPI UiaNavigate(HUIANODE node, int direction, UiaCondition* condition,
                           UiaCacheRequest* request, SAFEARRAY** data, BSTR* structure);
HRESULT WINAPI UiaHUiaNodeFromVariant(VARIANT* value, HUIANODE* node);
BOOL WINAPI UiaNodeRelease(HUIANODE node);
}

namespace client {

enum UiaControlType : long {
  kUiaButton = 50000,
  kUiaImage = 50006,
  kUiaMenuBar = 50010,
  kUiaMenuItem = 50011,
  kUiaText = 50020,
  kUiaDataItem = 50029,
  kUiaPane = 50033,
  kUiaHeaderItem = 50035,
  kUiaTable = 50036,
};
enum UiaDirection : int { kUiaParent = 0, kUiaNext = 1, kUiaPrevious = 2, kUiaFirst = 3 };

std::string UiaName(HUIANODE node);
long UiaType(HUIANODE node);
std::string UiaHelpText(HUIANODE node);
bool UiaFocusable(HUIANODE node);
// The node UiaNavigate goes to, or nullptr; the caller releases it.
HUIANODE UiaStep(HUIANODE from, int direction);
const char* UiaTypeName(long type);

struct UiaElement {
  HUIANODE node;  // held until the view goes
  std::string name;
  long type;
  int depth;
};

// The tree below the window's node, depth first by first child and next
// sibling, but not into the table (its 220 cells are many calls between
// the processes each; its first row is walked apart).
class UiaView {
 public:
  explicit UiaView(HUIANODE root);
  ~UiaView();
  UiaView(const UiaView&) = delete;
  UiaView& operator=(const UiaView&) = delete;

  const std::vector<UiaElement>& Elements() const { return elements_; }
  // The first element whose name is `line` or starts with it and a space
  // ("Q1" of "Q1 0"); nullptr if none.
  const UiaElement* Find(const std::string& line) const;
  // Indented, with control types and names, one "# " line each.
  void Print() const;

 private:
  void Walk(HUIANODE node, int depth);
  std::vector<UiaElement> elements_;
};

}  // namespace client
