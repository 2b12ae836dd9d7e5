// The program's own name: every line the layer says begins with it
// ("name: sentence"), and the window's class for the desktop is it unless
// the program says otherwise.  The program gives it once, first thing in
// main, before any part of the layer can speak; until then the name the
// process was started by stands in.
#pragma once

namespace ui {

// Kept from now on (at most 63 bytes of it).  Call before any thread runs.
void GiveProgramName(const char* name);
const char* ProgramName();

// One line on the standard error: the program's name, ": ", the text as
// printf formats it, and a newline, written at once and without allocating.
__attribute__((format(printf, 1, 2))) void SayLine(const char* format, ...);

}  // namespace ui
