// The window for assistive technology through ATK and the at-spi2-atk
// bridge, without a toolkit: one ATK object per node of the accessible
// tree, answering from the controls themselves.  Everything ATK does runs
// on the thread that runs GLib's loop; the controls are read there under
// the application's model lock, clicks go back as Invoke events, and the
// form's changes come over as notices emitted from that loop.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ui/accessibility/accessible_tree.h"
#include "ui/accessibility/atspi/atspi_api.h"
#include "ui/accessibility/change_listener.h"
#include "ui/application.h"

namespace ui::atspi {

class Bridge : public ChangeListener {
 public:
  Bridge(TApplication& application, AccessibleTree tree);
  ~Bridge() override;
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // On the thread that will run the loop: loads the libraries, makes the
  // objects and joins (below).
  bool Start(std::string& error);
  // Registers the application with the desktop's registry on its bus and
  // gives the form its listener.
  bool Join(std::string& error);
  // GLib's loop, until Quit, or until `gone` says the bus went away (asked
  // whenever `watch_fd` is readable, and once at the start), which it then
  // returns true for; either way the form loses its listener and the
  // bridge leaves the registry, and may Join again.
  bool Run(int watch_fd, std::function<bool()> gone);
  // From any thread, once Start has succeeded.
  void Quit();

  // The form's changes, on the UI thread.
  void CaptionChanged(const TComponent& component, const std::string& before) override;
  void StateChanged(const TComponent& component) override;

  // What the ATK callbacks reach (they are plain functions).
  struct Glue;

 private:
  friend struct Glue;

  struct Notice {
    enum class Kind { Text, Name, State, Window } kind;
    int node = 0;
    std::string before;  // Text: what was shown, and what is shown now
    std::string after;
    AtkStateType state = ATK_STATE_INVALID;
    bool value = false;  // State and Window: set or cleared, activated or not
  };
  void Push(Notice notice);
  void Emit(const Notice& notice);
  static int FlushNotices(void* bridge);
  bool RegisterTypes();
  void MakeObjects();

  TApplication& application_;
  AccessibleTree tree_;
  Atk atk_;
  std::vector<AtkObject*> objects_;  // one per node, in the tree's order
  // The last name handed out per node: ATK returns names as borrowed
  // strings, so each needs a home until it changes.
  std::vector<std::string> names_;
  GMainLoop* loop_ = nullptr;
  bool bridge_up_ = false;
  // While Run runs: what tells that the bus went away, and whether it did.
  std::function<bool()> gone_;
  bool bus_gone_ = false;

  std::mutex notices_mutex_;
  std::vector<Notice> notices_;
  unsigned flush_source_ = 0;  // the idle that emits them, while one is due
};

}  // namespace ui::atspi
