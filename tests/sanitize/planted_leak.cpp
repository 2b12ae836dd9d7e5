// A block lost on purpose, for the sanitizer build's own check of its leak
// suppressions: they must hide what a library keeps for its lifetime and
// nothing that the program's code loses.
//   planted_leak project   loses a block allocated here, in project code
//   planted_leak library   loses one that libdbus allocates
#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>

namespace {

// Out of line, so that the allocation's stack is this program's frames.
[[gnu::noinline]] char* PlantedLeakInProjectCode() {
  char* block = new char[1032];
  std::memset(block, 0x5A, 1032);
  return block;
}

char* volatile kept = nullptr;

// The message is dropped without dbus_message_unref: libdbus's blocks.
[[gnu::noinline]] bool DropALibraryBlock() {
  DBusMessage* message = dbus_message_new_method_call("org.example.Planted", "/org/example",
                                                      "org.example.Planted", "Lose");
  return message != nullptr;
}

// Overwrites the stack below, so that no stale copy of a pointer keeps the
// dropped block reachable.
[[gnu::noinline]] void ClearStack() {
  volatile char scratch[16384];
  for (char& c : const_cast<char(&)[16384]>(scratch)) c = 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "project") == 0) {
    kept = PlantedLeakInProjectCode();
    kept = nullptr;  // the last pointer to it gone: lost
    ClearStack();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "library") == 0) {
    const bool made = DropALibraryBlock();
    ClearStack();
    return made ? 0 : 1;
  }
  std::fprintf(stderr, "usage: planted_leak project|library\n");
  return 2;
}
