/*
 * Prints a refusal to stderr alone, without a message box.
 */
#include <cstdio>

#include "ui/refusal.h"

namespace ui {

void SayRefusal(const std::string& sentence) {
  // Passed as an argument, so a % in it prints literally.
  std::fprintf(stderr, "lab8: %s\n", sentence.c_str());
}

}  // namespace ui
