// A JPEG picture: the stream as loaded, decoded through libjpeg into a
// bitmap the first time it is asked for, and kept for later repaints.  In a
// scaled window the copy resampled for the scale is kept instead: the one
// painted (the stream is decoded again should the picture be asked for at
// another size).  A stream that cannot be decoded yields no bitmap; nothing
// else happens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/bitmap.h"
#include "ui/geometry.h"

namespace ui {

// Decodes one JPEG stream (baseline or progressive, greyscale or colour).
// Returns nothing for a damaged, truncated or empty stream.
std::optional<Bitmap> DecodeJpeg(std::span<const std::uint8_t> stream);

class TJPEGImage {
 public:
  void LoadFromBytes(std::span<const std::uint8_t> stream);
  bool Empty() const { return stream_.empty(); }
  // The decoded picture at its own size, or nullptr when the stream does
  // not decode.
  const Bitmap* GetBitmap();
  // The picture's own size, decoding it if it was not yet; nothing when the
  // stream does not decode.
  std::optional<TSize> Size();
  // Its own size if it was decoded already (nothing is decoded here).
  std::optional<TSize> DecodedSize() const { return size_; }
  // The decoded picture at width x height pixels: itself at its own size,
  // else resampled (once for each new size, in place of the picture at its
  // own size), or nullptr as above.
  const Bitmap* GetBitmap(int width, int height);
  // The loaded stream's picture, decoded ahead of time elsewhere (nothing if
  // it did not decode), and perhaps its copy resampled from it: kept as if
  // made here.  Ignored unless `stream` is the stream loaded and nothing was
  // decoded yet.
  void TakeDecoded(std::span<const std::uint8_t> stream, std::optional<Bitmap> bitmap,
                   std::optional<Bitmap> resampled = std::nullopt);
  // How many times the stream was decoded: once, and once more for each
  // time its own size was asked for after a resampled copy took its place.
  int DecodeCount() const { return decode_count_; }

 private:
  void Decode();
  void Keep(std::optional<Bitmap> bitmap, std::optional<Bitmap> resampled);

  std::span<const std::uint8_t> stream_;
  std::optional<Bitmap> bitmap_;     // at its own size, unless resampled_ holds it
  std::optional<Bitmap> resampled_;  // the one size painted in a scaled window
  std::optional<TSize> size_;        // its own size, once decoded
  bool decoded_ = false;
  int decode_count_ = 0;
};

}  // namespace ui
