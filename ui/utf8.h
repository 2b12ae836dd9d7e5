// UTF-8 to code points; malformed bytes become U+FFFD, never an error.
#pragma once

#include <string>
#include <string_view>

namespace ui {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace ui
