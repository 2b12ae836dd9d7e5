// How the program says why it cannot start: one line on the standard
// error, "lab8: " and the sentence; where a program has no console
// (Windows) also a message box with the same sentence.
#pragma once

#include <string>

namespace ui {

void SayRefusal(const std::string& sentence);

}  // namespace ui
