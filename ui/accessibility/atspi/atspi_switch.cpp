/*
 * Finds the session bus and sleeps on a private connection to it until an accessibility switch
 * reads true. WaitUntilOn drives the rest: it connects, subscribes to signals, asks the present
 * launcher once, then passes each queued message to Handle, whose verdict ends the wait or
 * continues it. Success leaves connection_ open, which Fd and LauncherGone then depend on, while
 * failure leaves it null. Stop touches only wake_fd_, never the connection, so it can interrupt
 * the sleep from another thread.
 */
#include "ui/accessibility/atspi/atspi_switch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ui/platform/posix/posix_process.h"
#include "ui/program_name.h"

namespace ui::atspi {
namespace {

// This string is the bus name and also, in AskForBus, the interface name.
constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
// Limits each blocking question. Stop is not noticed during one, because only the poll in
// WaitUntilOn watches wake_fd_.
constexpr int kCallTimeoutMs = 1000;

// Either property is enough: DictTurnsOn stops at the first one that is true.
bool IsSwitch(std::string_view property) {
  return property == "IsEnabled" || property == "ScreenReaderEnabled";
}

// A server address's value escaping: bytes outside the safe set as %XX.
std::string EscapeAddressValue(std::string_view value) {
  std::string out;
  // Read as unsigned char because isalnum is undefined for negative values. A space, 0x20, comes
  // out as %20.
  for (const unsigned char c : value) {
    if (std::isalnum(c) || std::strchr("-_/.\\*", c) != nullptr) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminator.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::string Switch::SessionBusAddress() {
  // A variable that is set and not empty decides alone. If it holds just "autolaunch:", the result
  // is empty and the runtime directory is not tried.
  if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env != nullptr && *env != '\0') {
    std::string kept;
    std::string_view rest = env;
    // Takes one entry per turn. For "autolaunch:;unix:path=/tmp/b" the first is dropped, the
    // second has no semicolon after it and is kept whole, and rest becomes empty, which ends the
    // loop.
    while (!rest.empty()) {
      const std::size_t end = rest.find(';');
      const std::string_view entry = rest.substr(0, end);
      if (!entry.empty() && !entry.starts_with("autolaunch:")) {
        if (!kept.empty()) kept += ';';
        kept += entry;
      }
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return kept;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != '\0') {
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st;
    // The path is used only if a socket is there now; otherwise the address stays empty and
    // Connect refuses it.
    if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      return "unix:path=" + EscapeAddressValue(socket);
    }
  }
  return {};
}

Switch::Switch(std::string address)
    : address_(std::move(address)), wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// Disconnect returns before using dbus_ when there is no connection, so this also works if the
// library was never loaded.
Switch::~Switch() {
  Disconnect();
  if (wake_fd_ >= 0) close(wake_fd_);
}

void Switch::Stop() {
  // An eventfd takes exactly eight bytes. The count is never read back, so the descriptor stays
  // readable and a poll begun after Stop returns at once too.
  const std::uint64_t one = 1;
  if (wake_fd_ >= 0) (void)!write(wake_fd_, &one, sizeof one);
}

bool Switch::Connect() {
  std::string error;
  // Its connection takes one descriptor; without one, accessibility is off.
  if (const long limit = posix::FileDescriptorShortage(1)) {
    SayLine("accessibility: too few file descriptors (the limit is %ld)", limit);
    return false;
  }
  // The cheap conditions come first, so the library is not loaded when there is no address to use
  // it on.
  if (wake_fd_ < 0 || address_.empty() || !Load(dbus_, error)) return false;
  DBusError e;
  dbus_.dbus_error_init(&e);
  // A private connection belongs to this object alone, so Disconnect may close it without cutting
  // off other users of libdbus in the process.
  connection_ = dbus_.dbus_connection_open_private(address_.c_str(), &e);
  // The bus routes nothing to a connection before it is registered. On failure Disconnect sets
  // connection_ to null, so the return below covers both errors.
  if (connection_ != nullptr && !dbus_.dbus_bus_register(connection_, &e)) Disconnect();
  dbus_.dbus_error_free(&e);
  return connection_ != nullptr;
}

void Switch::Disconnect() {
  if (connection_ == nullptr) return;
  // libdbus requires a private connection to be closed before its last reference is dropped.
  dbus_.dbus_connection_close(connection_);
  dbus_.dbus_connection_unref(connection_);
  connection_ = nullptr;
}

// Consumes `call` whether or not it succeeds, and accepts null so that a failed allocation can be
// passed straight in. The reply belongs to the caller; null means an error or a timeout. Signals
// arriving meanwhile stay queued for the pop loops.
DBusMessage* Switch::Call(DBusMessage* call) {
  if (call == nullptr) return nullptr;
  DBusError e;
  dbus_.dbus_error_init(&e);
  DBusMessage* reply =
      dbus_.dbus_connection_send_with_reply_and_block(connection_, call, kCallTimeoutMs, &e);
  dbus_.dbus_error_free(&e);
  dbus_.dbus_message_unref(call);
  return reply;
}

std::string Switch::OwnerOfLauncher() {
  // The question goes to the bus daemon itself, so asking does not start a launcher.
  DBusMessage* call = dbus_.dbus_message_new_method_call(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner");
  if (call == nullptr) return {};
  const char* name = kLauncher;
  dbus_.dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  DBusMessage* reply = Call(call);
  if (reply == nullptr) return {};  // no owner: nothing to ask yet
  std::string owner;
  const char* unique = nullptr;
  DBusError e;
  dbus_.dbus_error_init(&e);
  if (dbus_.dbus_message_get_args(reply, &e, DBUS_TYPE_STRING, &unique, DBUS_TYPE_INVALID)) {
    // The string lies inside the reply, so it is copied before the reply is released.
    owner = unique;
  }
  dbus_.dbus_error_free(&e);
  dbus_.dbus_message_unref(reply);
  return owner;
}

namespace {

// Whether a{sv} at `dict` holds a switch set to true.
bool DictTurnsOn(const Dbus& dbus, DBusMessageIter* dict) {
  DBusMessageIter entry;
  dbus.dbus_message_iter_recurse(dict, &entry);
  // At the end of the array the type is DBUS_TYPE_INVALID, so an empty dictionary runs no turn and
  // gives false.
  for (; dbus.dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY;
       dbus.dbus_message_iter_next(&entry)) {
    DBusMessageIter pair;
    dbus.dbus_message_iter_recurse(&entry, &pair);
    if (dbus.dbus_message_iter_get_arg_type(&pair) != DBUS_TYPE_STRING) continue;
    const char* key = nullptr;
    dbus.dbus_message_iter_get_basic(&pair, &key);
    if (!IsSwitch(key) || !dbus.dbus_message_iter_next(&pair)) continue;
    DBusMessageIter variant;
    dbus.dbus_message_iter_recurse(&pair, &variant);
    if (dbus.dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN) continue;
    // libdbus writes a four-byte dbus_bool_t here; a C++ bool would be too small.
    dbus_bool_t on = FALSE;
    dbus.dbus_message_iter_get_basic(&variant, &on);
    // A false value does not end the search: IsEnabled false followed by ScreenReaderEnabled true
    // still gives true.
    if (on) return true;
  }
  return false;
}

}  // namespace

void Switch::AskForBus() {
  // Only the side effect of the question matters. The address is discarded, and a failure does not
  // change WaitUntilOn's result.
  if (DBusMessage* reply = Call(
          dbus_.dbus_message_new_method_call(kLauncher, kLauncherPath, kLauncher, "GetAddress"))) {
    dbus_.dbus_message_unref(reply);
  }
}

bool Switch::AskOwner(const std::string& owner) {
  // GetAll brings both switches in one round trip. A call that fails counts as off.
  DBusMessage* call = dbus_.dbus_message_new_method_call(
      owner.c_str(), kLauncherPath, "org.freedesktop.DBus.Properties", "GetAll");
  if (call == nullptr) return false;
  const char* interface = kStatus;
  dbus_.dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
  DBusMessage* reply = Call(call);
  if (reply == nullptr) return false;
  DBusMessageIter args;
  const bool on = dbus_.dbus_message_iter_init(reply, &args) &&
                  dbus_.dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY &&
                  DictTurnsOn(dbus_, &args);
  dbus_.dbus_message_unref(reply);
  return on;
}

// Borrows the message, which the caller releases. Only the loss of the connection gives Off;
// whatever is not understood gives Wait.
Switch::Verdict Switch::Handle(DBusMessage* m) {
  if (dbus_.dbus_message_is_signal(m, "org.freedesktop.DBus.Local", "Disconnected")) {
    return Verdict::Off;
  }
  if (dbus_.dbus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged")) {
    const char* name = nullptr;
    const char* before = nullptr;
    const char* after = nullptr;
    DBusError e;
    dbus_.dbus_error_init(&e);
    const bool ok =
        dbus_.dbus_message_get_args(m, &e, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                                    DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID);
    dbus_.dbus_error_free(&e);
    // The strings are valid only if ok. An `after` such as ":1.42" is a launcher that has just
    // arrived and is asked directly; an empty one means the name was given up.
    if (ok && std::strcmp(name, kLauncher) == 0 && *after != '\0' && AskOwner(after)) {
      return Verdict::On;
    }
    return Verdict::Wait;
  }
  // The signal carries three arguments: the interface, a dictionary of new values, and a list of
  // names whose values were left out.
  if (dbus_.dbus_message_is_signal(m, "org.freedesktop.DBus.Properties", "PropertiesChanged")) {
    DBusMessageIter args;
    if (!dbus_.dbus_message_iter_init(m, &args) ||
        dbus_.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING) {
      return Verdict::Wait;
    }
    const char* interface = nullptr;
    dbus_.dbus_message_iter_get_basic(&args, &interface);
    if (std::strcmp(interface, kStatus) != 0 || !dbus_.dbus_message_iter_next(&args)) {
      return Verdict::Wait;
    }
    if (DictTurnsOn(dbus_, &args)) return Verdict::On;
    // A switch said to have changed without its value: ask for it.
    if (!dbus_.dbus_message_iter_next(&args) ||
        dbus_.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY) {
      return Verdict::Wait;
    }
    DBusMessageIter names;
    dbus_.dbus_message_iter_recurse(&args, &names);
    for (; dbus_.dbus_message_iter_get_arg_type(&names) == DBUS_TYPE_STRING;
         dbus_.dbus_message_iter_next(&names)) {
      const char* property = nullptr;
      dbus_.dbus_message_iter_get_basic(&names, &property);
      if (!IsSwitch(property)) continue;
      const std::string owner = OwnerOfLauncher();
      // The first switch named settles it, since AskOwner reads both at once.
      return !owner.empty() && AskOwner(owner) ? Verdict::On : Verdict::Wait;
    }
  }
  return Verdict::Wait;
}

bool Switch::WaitUntilOn() {
  Disconnect();  // a connection of its own each time, with its matches
  if (!Connect()) return false;
  // The matches first, then the question: a launcher that starts, or a
  // switch turned on, in between is still heard.
  dbus_.dbus_bus_add_match(connection_,
                           "type='signal',sender='org.freedesktop.DBus',"
                           "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                           "arg0='org.a11y.Bus'",
                           nullptr);
  dbus_.dbus_bus_add_match(connection_,
                           "type='signal',sender='org.a11y.Bus',"
                           "interface='org.freedesktop.DBus.Properties',"
                           "member='PropertiesChanged',path='/org/a11y/bus',"
                           "arg0='org.a11y.Status'",
                           nullptr);
  // Covers a switch that was on before the matches existed, for which no signal would come.
  if (const std::string owner = OwnerOfLauncher(); !owner.empty() && AskOwner(owner)) {
    AskForBus();
    return true;
  }
  for (;;) {
    // The queue is emptied before sleeping: messages read in during the blocking calls have
    // already left the socket, and poll would not report them.
    while (DBusMessage* m = dbus_.dbus_connection_pop_message(connection_)) {
      const Verdict verdict = Handle(m);
      dbus_.dbus_message_unref(m);
      if (verdict == Verdict::On) {
        AskForBus();
        return true;
      }
      if (verdict == Verdict::Off) {
        Disconnect();
        return false;
      }
    }
    int fd = -1;
    if (!dbus_.dbus_connection_get_unix_fd(connection_, &fd)) break;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Checked before the bus, so Stop wins when both are ready.
    if (fds[1].revents != 0) break;
    // Moves the waiting bytes into the queue without blocking; false means the connection is
    // finished.
    if (!dbus_.dbus_connection_read_write(connection_, 0)) break;
  }
  Disconnect();
  return false;
}

int Switch::Fd() const {
  int fd = -1;
  if (connection_ == nullptr || !dbus_.dbus_connection_get_unix_fd(connection_, &fd)) return -1;
  return fd;
}

bool Switch::LauncherGone() {
  // A lost connection counts as gone, so asking again after a true answer gives true again.
  if (connection_ == nullptr) return true;
  bool gone = !dbus_.dbus_connection_read_write(connection_, 0);
  // The whole queue is drained. Other signals are dropped, so a switch turned off does not count
  // as the launcher leaving.
  while (DBusMessage* m = dbus_.dbus_connection_pop_message(connection_)) {
    if (dbus_.dbus_message_is_signal(m, "org.freedesktop.DBus.Local", "Disconnected")) {
      gone = true;
    } else if (dbus_.dbus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged")) {
      // Heard for the launcher's name only: any owner that leaves it is
      // the one that said on.
      const char* name = nullptr;
      const char* before = nullptr;
      const char* after = nullptr;
      DBusError e;
      dbus_.dbus_error_init(&e);
      if (dbus_.dbus_message_get_args(m, &e, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                                      DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
          std::strcmp(name, kLauncher) == 0 && *before != '\0') {
        // From ":1.7" to nothing or to ":1.9" is a departure. From nothing to ":1.9" is an
        // arrival, perhaps still queued from the wait, and is ignored.
        gone = true;
      }
      dbus_.dbus_error_free(&e);
    }
    dbus_.dbus_message_unref(m);
  }
  // Left until after the loop, which still pops from the connection.
  if (gone) Disconnect();
  return gone;
}

}  // namespace ui::atspi
