// The desktop's accessibility on Windows: nothing runs and nothing is
// loaded until a client sends the window WM_GETOBJECT.  The bridge waits
// for it behind the window's rules (object_requests.h), on the UI thread.
#include <string>

#include "ui/accessibility/accessibility.h"
#include "ui/accessibility/uia/uia_bridge.h"
#include "ui/program_name.h"

namespace ui {
namespace {

std::wstring ProgramScopedMessage() {
  std::wstring name;
  const std::string utf8 = std::string(ProgramName()) + "." + kObjectRequestsMessage;
  for (const char c : utf8) name += static_cast<wchar_t>(c);  // ASCII names only
  return name;
}

class UiaAccessibility : public Accessibility {
 public:
  UiaAccessibility(TApplication& application, AccessibleTree tree)
      : form_(*application.MainForm()),
        bridge_(application, std::move(tree)),
        message_(RegisterWindowMessageW(ProgramScopedMessage().c_str())) {
    form_.SetChangeListener(&bridge_);
    EnumThreadWindows(GetCurrentThreadId(), &UiaAccessibility::Offer,
                      reinterpret_cast<LPARAM>(this));
  }
  ~UiaAccessibility() override { Withdraw(); }

  bool End(std::chrono::milliseconds /*limit*/) override {
    Withdraw();
    return true;
  }
  bool Heard() const { return !windows_.empty(); }

 private:
  // Hands the bridge to each window whose rules take it.
  static BOOL CALLBACK Offer(HWND window, LPARAM self) {
    auto* me = reinterpret_cast<UiaAccessibility*>(self);
    if (SendMessageW(window, me->message_, 0, reinterpret_cast<LPARAM>(&me->bridge_)) == 1) {
      me->windows_.push_back(window);
    }
    return TRUE;
  }

  void Withdraw() {
    for (HWND window : windows_) {
      if (IsWindow(window)) SendMessageW(window, message_, 0, 0);
    }
    windows_.clear();
    form_.SetChangeListener(nullptr);
  }

  TForm& form_;
  uia::Bridge bridge_;
  UINT message_;
  std::vector<HWND> windows_;
};

}  // namespace

std::unique_ptr<Accessibility> FollowDesktopAccessibility(TApplication& application,
                                                          std::span<const AccessibleItem> items) {
  if (application.MainForm() == nullptr || !application.Shown()) return nullptr;
  auto accessibility =
      std::make_unique<UiaAccessibility>(application, AccessibleTree(application, items));
  // No window that passes requests on (the headless back end): nothing to
  // answer.
  if (!accessibility->Heard()) return nullptr;
  return accessibility;
}

}  // namespace ui
