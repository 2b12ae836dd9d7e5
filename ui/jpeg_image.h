// A JPEG picture: the stream as loaded, decoded through libjpeg into a
// bitmap the first time it is asked for, and kept for later repaints; so is
// its copy resampled for a scaled window.  A stream that cannot be decoded
// yields no bitmap; nothing else happens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/bitmap.h"

namespace ui {

// Decodes one JPEG stream (baseline or progressive, greyscale or colour).
// Returns nothing for a damaged, truncated or empty stream.
std::optional<Bitmap> DecodeJpeg(std::span<const std::uint8_t> stream);

class TJPEGImage {
 public:
  void LoadFromBytes(std::span<const std::uint8_t> stream);
  bool Empty() const { return stream_.empty(); }
  // The decoded picture, or nullptr when the stream does not decode.
  const Bitmap* GetBitmap();
  // The picture if it was decoded already (nothing is decoded here).
  const Bitmap* Decoded() const { return bitmap_ ? &*bitmap_ : nullptr; }
  // The decoded picture at width x height pixels: itself at its own size,
  // else resampled (once for each new size), or nullptr as above.
  const Bitmap* GetBitmap(int width, int height);
  // The loaded stream's picture, decoded ahead of time elsewhere (nothing if
  // it did not decode), and perhaps its copy resampled from it: kept as if
  // made here.  Ignored unless `stream` is the stream loaded and nothing was
  // decoded yet.
  void TakeDecoded(std::span<const std::uint8_t> stream, std::optional<Bitmap> bitmap,
                   std::optional<Bitmap> resampled = std::nullopt);
  // How many times the stream was decoded (once at most).
  int DecodeCount() const { return decode_count_; }

 private:
  std::span<const std::uint8_t> stream_;
  std::optional<Bitmap> bitmap_;
  std::optional<Bitmap> resampled_;
  bool decoded_ = false;
  int decode_count_ = 0;
};

}  // namespace ui
