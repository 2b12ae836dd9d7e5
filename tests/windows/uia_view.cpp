/*
 * Reads UI Automation nodes through the C client calls and flattens a whole tree into a list.
 * Property fetches each value as a VARIANT that its caller clears, and a failed or wrongly typed
 * answer becomes a fixed fallback instead of an error. UiaView's constructor runs Walk, which uses
 * UiaStep to move between nodes and keeps every handle it reaches until the destructor.
 */
#include "tests/windows/uia_view.h"

#include <cstdio>

#include "tests/windows/client_check.h"

namespace client {
namespace {

constexpr int kNameProperty = 30005, kControlTypeProperty = 30003, kHelpTextProperty = 30013,
              kFocusableProperty = 30009;

// On failure the result is reset to VT_EMPTY, so the callers' type checks fail and their
// VariantClear stays harmless.
VARIANT Property(HUIANODE node, int property) {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(UiaGetPropertyValue(node, property, &v))) {
    VariantClear(&v);
    VariantInit(&v);
  }
  return v;
}

std::string Text(HUIANODE node, int property) {
  VARIANT v = Property(node, property);
  std::string text = v.vt == VT_BSTR ? Utf8(v.bstrVal) : "<none>";
  VariantClear(&v);
  return text;
}

}  // namespace

std::string UiaName(HUIANODE node) {
  return Text(node, kNameProperty);
}

std::string UiaHelpText(HUIANODE node) {
  return Text(node, kHelpTextProperty);
}

long UiaType(HUIANODE node) {
  VARIANT v = Property(node, kControlTypeProperty);
  const long type = v.vt == VT_I4 ? v.lVal : -1;
  VariantClear(&v);
  return type;
}

bool UiaFocusable(HUIANODE node) {
  VARIANT v = Property(node, kFocusableProperty);
  const bool focusable = v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE;
  VariantClear(&v);
  return focusable;
}

// The result stays nullptr when navigation fails, returns no data or yields no node, so a walk
// ends the same way in each case.
HUIANODE UiaStep(HUIANODE from, int direction) {
  UiaCondition all{0};
  UiaCacheRequest request{&all, 1, nullptr, 0, nullptr, 0, 1};
  SAFEARRAY* data = nullptr;
  BSTR structure = nullptr;
  HUIANODE to = nullptr;
  if (SUCCEEDED(UiaNavigate(from, direction, &all, &request, &data, &structure)) && data) {
    // One element, one column: the node.
    LONG at[2] = {0, 0};
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(SafeArrayGetElement(data, at, &v))) UiaHUiaNodeFromVariant(&v, &to);
    VariantClear(&v);
    SafeArrayDestroy(data);
  }
  SysFreeString(structure);
  return to;
}

const char* UiaTypeName(long type) {
  switch (type) {
    case kUiaButton:
      return "button";
    case kUiaImage:
      return "image";
    case kUiaMenuBar:
      return "menu bar";
    case kUiaMenuItem:
      return "menu item";
    case kUiaText:
      return "text";
    case kUiaDataItem:
      return "data item";
    case kUiaPane:
      return "pane";
    case kUiaHeaderItem:
      return "header item";
    case kUiaTable:
      return "table";
    default:
      return "other";
  }
}

UiaView::UiaView(HUIANODE root) {
  Walk(root, 0);
}

UiaView::~UiaView() {
  // The root is the caller's.
  for (std::size_t i = 1; i < elements_.size(); ++i) UiaNodeRelease(elements_[i].node);
}

// Appends the node before its children, which puts the root at index 0, where the destructor skips
// it.
void UiaView::Walk(HUIANODE node, int depth) {
  elements_.push_back({node, UiaName(node), UiaType(node), depth});
  if (elements_.back().type == kUiaTable) return;
  for (HUIANODE child = UiaStep(node, kUiaFirst); child != nullptr;) {
    Walk(child, depth + 1);
    // The child's handle is still held by elements_, so it can serve as the start for its next
    // sibling.
    child = UiaStep(child, kUiaNext);
  }
}

// The added space keeps "Q1" from matching "Q10 0". The pointer is into elements_ and lasts as
// long as the view.
const UiaElement* UiaView::Find(const std::string& line) const {
  for (const UiaElement& e : elements_) {
    if (e.name == line || e.name.rfind(line + " ", 0) == 0) return &e;
  }
  return nullptr;
}

void UiaView::Print() const {
  for (const UiaElement& e : elements_) {
    std::printf("# %*s%s \"%s\"\n", 2 * e.depth, "", UiaTypeName(e.type), e.name.c_str());
  }
}

}  // namespace client
