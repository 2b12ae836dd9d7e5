// Which menu title a typed letter names.  The menus carry no accelerator
// letters, so the desktop's rule for such menus holds: a title answers to
// its first letter.  A Cyrillic title answers also to the Latin letter that
// transliterates it, so Alt+F finds "Файл" on a Latin layout as well.
#pragma once

#include <string_view>

namespace ui {

// The letter in lower case (Latin and Cyrillic); anything else unchanged.
char32_t LowerLetter(char32_t c);

// True when `typed` (as a key types it, any case) is the caption's first
// letter or that letter's Latin transliteration.
bool CaptionAnswersTo(std::string_view caption_utf8, char32_t typed);

}  // namespace ui
