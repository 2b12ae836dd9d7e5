// What the register rules need of the controls that show its lines: the
// caption, the font colour and, for an input button, its down state.  The
// controls are the register's only storage.
#pragma once

#include <string>

#include "ui/color.h"

namespace reg {

class LineControl {
 public:
  virtual ~LineControl() = default;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual ui::TColor FontColor() const = 0;
  virtual void SetFontColor(ui::TColor color) = 0;
};

class InputButton : public LineControl {
 public:
  virtual bool Down() const = 0;
};

// The register's eleven lines, each by its own name.
struct RegisterLines {
  InputButton& J;             // D, data input
  InputButton& SpeedButton1;  // C, clock input
  InputButton& K;             // R, reset input
  LineControl& Q1;
  LineControl& Q2;
  LineControl& Q3;
  LineControl& Q4;
  LineControl& Q5;
  LineControl& Q6;
  LineControl& Q7;
  LineControl& Q8;
};

}  // namespace reg
