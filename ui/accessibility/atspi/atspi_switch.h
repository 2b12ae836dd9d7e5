// The desktop's accessibility switch: org.a11y.Status on the session bus
// (IsEnabled, or ScreenReaderEnabled), watched over a private connection
// so that turning it on later is seen too.  Waiting costs nothing: the
// thread sleeps in poll until the bus or Stop wakes it.
#pragma once

#include <string>

#include "ui/accessibility/atspi/atspi_api.h"

namespace ui::atspi {

class Switch {
 public:
  // The session bus's address as the environment gives it (or the user
  // bus's socket in XDG_RUNTIME_DIR), without the entries that would start
  // a bus ("autolaunch:"); empty when there is none.
  static std::string SessionBusAddress();

  explicit Switch(std::string address);
  ~Switch();
  Switch(const Switch&) = delete;
  Switch& operator=(const Switch&) = delete;

  // Blocks until the switch is on (true), or until the bus cannot be
  // reached or goes away, or Stop is called (false).  After true the
  // connection stays, to hear the launcher go (LauncherGone).
  bool WaitUntilOn();
  // While connected: the connection's descriptor, readable when something
  // came; -1 otherwise.
  int Fd() const;
  // Without blocking: whether the launcher that said on has left the bus
  // (its accessibility bus goes with it) or the session bus was lost; if
  // so the connection is closed, and WaitUntilOn waits for the next one.
  bool LauncherGone();
  // From any thread: makes WaitUntilOn return false, now or when it starts.
  void Stop();

 private:
  enum class Verdict { On, Off, Wait };
  bool Connect();
  void Disconnect();
  Verdict Handle(DBusMessage* message);
  // Asks the launcher (by its unique name, so nothing is started) whether
  // the switch is on.
  bool AskOwner(const std::string& owner);
  std::string OwnerOfLauncher();
  // Has the launcher start its bus, if it has not yet, and publish the
  // bus's address where the bridge reads it (a launcher that came back
  // after one was killed does so only when asked).
  void AskForBus();
  DBusMessage* Call(DBusMessage* call);

  std::string address_;
  int wake_fd_ = -1;
  Dbus dbus_;
  DBusConnection* connection_ = nullptr;
};

}  // namespace ui::atspi
