// The window for assistive technology through ATK and the at-spi2-atk
// bridge, without a toolkit: one ATK object per node of the accessible
// tree, answering from the controls themselves.  Everything ATK does runs
// on the thread that runs GLib's loop; the controls are read there under
// the application's model lock, clicks go back as Invoke events, and the
// form's changes come over as notices emitted from that loop.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/accessibility/accessible_tree.h"
#include "ui/accessibility/atspi/atspi_api.h"
#include "ui/accessibility/change_listener.h"
#include "ui/application.h"

namespace ui::atspi {

class Bridge : public ChangeListener, public KeySnooper {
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
  void FocusChanged(const TComponent& component) override;
  // Every key, on the UI thread: handed to the listeners the screen reader
  // registered through ATK (on the loop's thread), as toolkits hand them
  // before acting on a key; true when one of them took it.
  bool KeyHeard(const InputEvent& key) override;

  // What the ATK callbacks reach (they are plain functions).
  struct Glue;

 private:
  friend struct Glue;

  struct Notice {
    enum class Kind { Text, Name, Description, State, Window } kind;
    int node = 0;
    std::string before;  // Text: what was shown, and what is shown now
    std::string after;
    AtkStateType state = ATK_STATE_INVALID;
    bool value = false;  // State and Window: set or cleared, activated or not
  };
  void Push(Notice notice);
  void Emit(const Notice& notice);
  static int FlushNotices(void* bridge);
  static int Announce(void* bridge);
  unsigned announce_source_ = 0;
  std::size_t announcements_ = 0;  // made since joining
  bool RegisterTypes();
  void MakeObjects();

  TApplication& application_;
  AccessibleTree tree_;
  Atk atk_;
  std::vector<AtkObject*> objects_;  // one per node, in the tree's order
  // The last name handed out per node: ATK returns names as borrowed
  // strings, so each needs a home until it changes.
  std::vector<std::string> names_;
  std::vector<std::string> descriptions_;
  GMainLoop* loop_ = nullptr;
  bool bridge_up_ = false;
  // While Run runs: what tells that the bus went away, and whether it did.
  std::function<bool()> gone_;
  bool bus_gone_ = false;

  std::mutex notices_mutex_;
  std::vector<Notice> notices_;
  unsigned flush_source_ = 0;  // the idle that emits them, while one is due
  // Notices go out only once the bridge has joined: the bridge's own calls
  // run GLib's loop while it registers, and a notice sent then names an
  // application the registry does not know yet.
  bool sending_ = false;

  // The screen reader's key listeners (added and removed on the loop's
  // thread, by the AT-SPI bridge) and the keys on their way to them.
  struct KeyListener {
    unsigned id;
    AtkKeySnoopFunc function;
    void* data;
  };
  struct KeyCall;
  static int DeliverKeys(void* bridge);
  void OpenKeys(bool open);
  std::mutex keys_mutex_;
  std::condition_variable keys_answered_;
  std::vector<KeyListener> key_listeners_;
  unsigned last_listener_id_ = 0;
  std::vector<std::shared_ptr<KeyCall>> keys_due_;
  bool keys_open_ = false;  // joined: keys go to the listeners
};

}  // namespace ui::atspi
