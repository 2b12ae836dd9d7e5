// Any bytes through the program's JPEG decoder: it must either return a
// whole bitmap or nothing, never crash, hang or print.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ui/jpeg_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bitmap = ui::DecodeJpeg(std::span<const std::uint8_t>(data, size));
  if (!bitmap) return 0;
  // Colour pixels or greys, one of the two, and as many as the size says.
  const std::size_t count =
      static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height);
  const bool sane = bitmap->width > 0 && bitmap->height > 0 && bitmap->width <= 65535 &&
                    bitmap->height <= 65535 &&
                    (bitmap->Grey() ? bitmap->pixels.empty() && bitmap->grey.size() == count
                                    : bitmap->pixels.size() == count);
  if (!sane) std::abort();
  // Every pixel is a plain 0x00RRGGBB value.
  for (const ui::Pixel p : bitmap->pixels) {
    if ((p >> 24) != 0) std::abort();
  }
  return 0;
}
