// The desktop's accessibility on Linux: one thread that first sleeps on the
// session bus until the switch is on, then loads ATK, starts the bridge and
// runs GLib's loop until the program ends.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "ui/accessibility.h"
#include "ui/atspi_bridge.h"
#include "ui/atspi_switch.h"

namespace ui {
namespace {

class AtspiAccessibility : public Accessibility {
 public:
  AtspiAccessibility(TApplication& application, AccessibleTree tree, std::string address)
      : application_(application), tree_(std::move(tree)), switch_(std::move(address)) {
    thread_ = std::thread([this] { Follow(); });
  }

  ~AtspiAccessibility() override {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      if (bridge_running_) bridge_->Quit();
    }
    switch_.Stop();
    thread_.join();
  }

 private:
  void Follow() {
    pthread_setname_np(pthread_self(), "accessibility");
    if (!switch_.WaitUntilOn()) return;
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
      bridge_ = std::make_unique<atspi::Bridge>(application_, std::move(tree_));
    }
    std::string error;
    if (!bridge_->Start(error)) {
      std::fprintf(stderr, "lab8: accessibility: %s\n", error.c_str());
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      bridge_running_ = true;
      if (stopping_) bridge_->Quit();
    }
    bridge_->Run();
  }

  TApplication& application_;
  AccessibleTree tree_;
  atspi::Switch switch_;
  std::mutex mutex_;
  bool stopping_ = false;
  bool bridge_running_ = false;
  std::unique_ptr<atspi::Bridge> bridge_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Accessibility> FollowDesktopAccessibility(TApplication& application,
                                                          std::span<const AccessibleItem> items) {
  // The bridge's own way to be turned off, as toolkits honour it.
  if (const char* off = std::getenv("NO_AT_BRIDGE"); off != nullptr && std::strcmp(off, "1") == 0) {
    return nullptr;
  }
  std::string address = atspi::Switch::SessionBusAddress();
  if (address.empty() || application.MainForm() == nullptr || !application.Shown()) return nullptr;
  return std::make_unique<AtspiAccessibility>(application, AccessibleTree(application, items),
                                              std::move(address));
}

}  // namespace ui
