// The faces the program carries for a system that lacks the ones the
// layout was measured with (assets/fonts/, the Liberation fonts 1.07.4;
// their licence is assets/fonts/LICENSE.txt).  Built in only with
// LAB8_CARRIED_FONTS.
#pragma once

#include <cstdint>
#include <span>

namespace assets {

std::span<const std::uint8_t> LiberationSansRegular();
std::span<const std::uint8_t> LiberationSansBold();
std::span<const std::uint8_t> LiberationSansNarrowBoldItalic();

}  // namespace assets
