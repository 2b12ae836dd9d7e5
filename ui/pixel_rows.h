// Runs of pixels written in bulk.  A frame larger than the caches costs a
// memory read and a write for each pixel written the ordinary way; the
// streamed forms skip the read where the processor can (the pixels go
// straight to memory), for pixels nothing reads back during the paint.
#pragma once

#include <cstdint>

#include "ui/color.h"

namespace ui {

void FillPixels(Pixel* row, int count, Pixel pixel);
void StreamFill(Pixel* row, int count, Pixel pixel);
void StreamCopy(Pixel* to, const Pixel* from, int count);
// Greys, a byte each, written as the pixels of those greys.
void CopyGrey(Pixel* to, const std::uint8_t* from, int count);
void StreamGrey(Pixel* to, const std::uint8_t* from, int count);
// Orders every streamed pixel before whatever is written next, as a
// present reading the frame elsewhere needs.
void EndStreaming();

}  // namespace ui
