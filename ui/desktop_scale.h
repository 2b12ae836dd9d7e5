// The scale a desktop's dpi asks for, the same rule on every platform: whole
// quarter steps above 96 dpi, never below 1.
#pragma once

namespace ui {

// 1 for a dpi outside (96, 768).
double ScaleForDpi(double dpi);
// The same for a dpi written as text (an X resource); 1 when the text is
// missing or holds no number.
double ScaleFromDpi(const char* dpi);

}  // namespace ui
