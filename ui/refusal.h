// How the program says why it cannot start: one line on the standard
// error, the program's name and the sentence (program_name.h); where a program has no console
// (Windows) also a message box with the same sentence.
#pragma once

#include <string>

namespace ui {

void SayRefusal(const std::string& sentence);

}  // namespace ui
