/*
 * Each streamed operation splits its run in three: ordinary writes up to the destination's next
 * 64-byte boundary, whole cache lines streamed past the caches, then ordinary writes for what is
 * left. Short runs, and builds without SSE2, take the ordinary path throughout. Streamed stores
 * are weakly ordered, so EndStreaming has to follow a batch of them before the pixels are handed
 * on.
 */
#include "ui/pixel_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {
namespace {

#if defined(__SSE2__)
constexpr int kLinePixels = 64 / sizeof(Pixel);
// Shorter runs gain nothing: only whole cache lines are streamed.
constexpr int kStreamedAtLeast = 2 * kLinePixels;

// Pixels up to the next cache line.
int ToLine(const Pixel* p, int count) {
  const auto offset = reinterpret_cast<std::uintptr_t>(p) % 64;
  // With 4-byte pixels, a row starting 48 bytes into a line needs (64 - 48) / 4 = 4 pixels. The
  // row must be pixel-aligned, or the division rounds down and the streamed stores, which need
  // 16-byte alignment, would fault.
  const int to_line = offset == 0 ? 0 : static_cast<int>((64 - offset) / sizeof(Pixel));
  return std::min(count, to_line);
}
#endif

}  // namespace

void FillPixels(Pixel* row, int count, Pixel pixel) {
  for (int x = 0; x < count; ++x) row[x] = pixel;
}

void StreamFill(Pixel* row, int count, Pixel pixel) {
#if defined(__SSE2__)
  if (count >= kStreamedAtLeast) {
    const int head = ToLine(row, count);
    FillPixels(row, head, pixel);
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    int x = head;
    // For count 40 and head 4, lines start at 4 and 20, and x stops at 36, leaving 4 pixels for
    // the tail.
    for (; x + kLinePixels <= count; x += kLinePixels) {
      auto* line = reinterpret_cast<__m128i*>(row + x);
      _mm_stream_si128(line, four);
      _mm_stream_si128(line + 1, four);
      _mm_stream_si128(line + 2, four);
      _mm_stream_si128(line + 3, four);
    }
    FillPixels(row + x, count - x, pixel);
    return;
  }
#endif
  FillPixels(row, count, pixel);
}

void StreamCopy(Pixel* to, const Pixel* from, int count) {
  if (count <= 0) return;  // an empty run may come with no rows at all
#if defined(__SSE2__)
  if (count >= kStreamedAtLeast) {
    const int head = ToLine(to, count);
    std::memcpy(to, from, static_cast<std::size_t>(head) * sizeof(Pixel));
    int x = head;
    for (; x + kLinePixels <= count; x += kLinePixels) {
      auto* line = reinterpret_cast<__m128i*>(to + x);
      const auto* source = reinterpret_cast<const __m128i*>(from + x);
      // Only the destination was aligned by the head, so the source needs unaligned loads.
      const __m128i a = _mm_loadu_si128(source);
      const __m128i b = _mm_loadu_si128(source + 1);
      const __m128i c = _mm_loadu_si128(source + 2);
      const __m128i d = _mm_loadu_si128(source + 3);
      _mm_stream_si128(line, a);
      _mm_stream_si128(line + 1, b);
      _mm_stream_si128(line + 2, c);
      _mm_stream_si128(line + 3, d);
    }
    std::memcpy(to + x, from + x, static_cast<std::size_t>(count - x) * sizeof(Pixel));
    return;
  }
#endif
  std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Pixel));
}

void CopyGrey(Pixel* to, const std::uint8_t* from, int count) {
  // Multiplying repeats the byte in the low three: 0x80 becomes 0x808080, with the top byte zero.
  for (int x = 0; x < count; ++x) to[x] = from[x] * 0x010101u;
}

void StreamGrey(Pixel* to, const std::uint8_t* from, int count) {
  if (count <= 0) return;
#if defined(__SSE2__)
  if (count >= kStreamedAtLeast) {
    const int head = ToLine(to, count);
    CopyGrey(to, from, head);
    int x = head;
    const __m128i zero = _mm_setzero_si128();
    for (; x + kLinePixels <= count; x += kLinePixels) {
      // Sixteen greys g make sixteen pixels g | g << 8 | g << 16: each
      // 32-bit lane takes g twice from (g, g) and once from (g, 0).
      const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      // The low halves carry greys 0 to 7 and the high halves 8 to 15, so the four stores below
      // keep the pixels in order.
      const __m128i twice_low = _mm_unpacklo_epi8(g, g);
      const __m128i twice_high = _mm_unpackhi_epi8(g, g);
      const __m128i once_low = _mm_unpacklo_epi8(g, zero);
      const __m128i once_high = _mm_unpackhi_epi8(g, zero);
      auto* line = reinterpret_cast<__m128i*>(to + x);
      _mm_stream_si128(line, _mm_unpacklo_epi16(twice_low, once_low));
      _mm_stream_si128(line + 1, _mm_unpackhi_epi16(twice_low, once_low));
      _mm_stream_si128(line + 2, _mm_unpacklo_epi16(twice_high, once_high));
      _mm_stream_si128(line + 3, _mm_unpackhi_epi16(twice_high, once_high));
    }
    CopyGrey(to + x, from + x, count - x);
    return;
  }
#endif
  CopyGrey(to, from, count);
}

void EndStreaming() {
#if defined(__SSE2__)
  // The fence makes earlier streamed stores visible before any later store.
  _mm_sfence();
#endif
}

}  // namespace ui
