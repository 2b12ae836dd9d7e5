// Why the page cannot start: the line on the browser's console, and the
// sentence in the page itself, where the window would have been.
#include <emscripten.h>

#include "ui/program_name.h"
#include "ui/refusal.h"

namespace {

// The page's shell (shell.html) shows it.  (JavaScript, which clang-format
// would mangle.)
// clang-format off
EM_JS(void, ShowRefusal, (const char* sentence), {
  if (typeof Module.refused === 'function') Module.refused(UTF8ToString(sentence));
});
// clang-format on

}  // namespace

namespace ui {

void SayRefusal(const std::string& sentence) {
  SayLine("%s", sentence.c_str());
  ShowRefusal(sentence.c_str());
}

}  // namespace ui
