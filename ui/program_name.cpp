#include "ui/program_name.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ui/process.h"

namespace ui {
namespace {

// Written once, before any thread, and read from every line said; a fixed
// buffer, so a line said when memory has run out needs none.
char given[64] = "";

}  // namespace

void GiveProgramName(const char* name) {
  std::snprintf(given, sizeof given, "%s", name != nullptr ? name : "");
}

const char* ProgramName() {
  return given[0] != '\0' ? given : process::StartedAs();
}

void SayLine(const char* format, ...) {
  char line[1024];
  int n = std::snprintf(line, sizeof line, "%s: ", ProgramName());
  if (n < 0) return;
  std::va_list args;
  va_start(args, format);
  const int text =
      std::vsnprintf(line + n, sizeof line - static_cast<std::size_t>(n) - 1, format, args);
  va_end(args);
  if (text < 0) return;
  // A longer line is cut, keeping its end of line.
  std::size_t length = std::strlen(line);
  line[length++] = '\n';
  std::fwrite(line, 1, length, stderr);
  std::fflush(stderr);
}

}  // namespace ui
