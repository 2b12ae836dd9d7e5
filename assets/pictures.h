// The two JPEG streams the lab sheet shows, carried inside the program.
#pragma once

#include <cstdint>
#include <span>

namespace assets {

std::span<const std::uint8_t> WorksheetJpeg();  // 313 x 278, greyscale, progressive
std::span<const std::uint8_t> EmblemJpeg();     // 40 x 40, colour, progressive

}  // namespace assets
