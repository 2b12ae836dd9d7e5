/*
 * Passes the sentence as an argument, so percent signs print literally.
 */
#include "ui/program_name.h"
#include "ui/refusal.h"

namespace ui {

void SayRefusal(const std::string& sentence) {
  SayLine("%s", sentence.c_str());
}

}  // namespace ui
