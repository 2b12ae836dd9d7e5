// The desktop's accessibility on Linux: one thread that first sleeps on the
// session bus until the switch is on, then loads ATK, starts the bridge and
// runs GLib's loop until the program ends.  When the launcher goes away
// (and its bus with it) the bridge lets go and joins the next launcher's
// bus once the switch says on there, as toolkits do.
#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "ui/accessibility/accessibility.h"
#include "ui/accessibility/atspi/atspi_bridge.h"
#include "ui/accessibility/atspi/atspi_switch.h"
#include "ui/program_name.h"

namespace ui {
namespace {

class AtspiAccessibility : public Accessibility {
 public:
  // Throws std::system_error when the thread cannot start.
  AtspiAccessibility(TApplication& application, AccessibleTree tree, std::string address)
      : application_(application), tree_(std::move(tree)), switch_(std::move(address)) {
    thread_ = std::thread([this] {
      Follow();
      {
        const std::lock_guard lock(mutex_);
        ended_ = true;
      }
      ended_changed_.notify_all();
    });
  }

  ~AtspiAccessibility() override {
    if (!thread_.joinable()) return;
    AskToEnd();
    thread_.join();
  }

  bool End(std::chrono::milliseconds limit) override {
    if (!thread_.joinable()) return true;
    AskToEnd();
    {
      std::unique_lock lock(mutex_);
      if (!ended_changed_.wait_for(lock, limit, [this] { return ended_; })) return false;
    }
    thread_.join();
    return true;
  }

 private:
  void AskToEnd() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      if (bridge_running_) bridge_->Quit();
    }
    switch_.Stop();
  }

  bool Stopping() {
    const std::lock_guard lock(mutex_);
    return stopping_;
  }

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
      SayLine("accessibility: %s", error.c_str());
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      bridge_running_ = true;
      if (stopping_) bridge_->Quit();
    }
    while (bridge_->Run(switch_.Fd(), [this] { return switch_.LauncherGone(); })) {
      if (Stopping() || !switch_.WaitUntilOn()) return;
      if (!bridge_->Join(error)) {
        SayLine("accessibility: %s", error.c_str());
        return;
      }
    }
  }

  TApplication& application_;
  AccessibleTree tree_;
  atspi::Switch switch_;
  std::mutex mutex_;
  std::condition_variable ended_changed_;
  bool stopping_ = false;
  bool bridge_running_ = false;
  bool ended_ = false;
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
  try {
    return std::make_unique<AtspiAccessibility>(application, AccessibleTree(application, items),
                                                std::move(address));
  } catch (const std::system_error& e) {
    // Short of memory or threads: the window works without it.
    SayLine("accessibility: cannot start its thread (%s); going on without it",
            e.code().message().c_str());
    return nullptr;
  }
}

}  // namespace ui
