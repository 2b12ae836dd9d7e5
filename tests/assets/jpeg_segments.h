// The marker segments of a JPEG stream, read straight from its bytes, so
// tests can check how a stream is built and damage it at chosen places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace testing_support {

struct JpegSegment {
  std::uint8_t marker = 0;  // the byte after 0xFF, e.g. 0xC2 for SOF2
  std::size_t offset = 0;   // of the 0xFF
  std::size_t payload_offset = 0;
  std::span<const std::uint8_t> payload;  // after the two length bytes
  // For SOS: the entropy-coded data that follows the header.
  std::size_t data_offset = 0;
  std::size_t data_size = 0;

  bool PayloadStartsWith(std::string_view prefix) const {
    return payload.size() >= prefix.size() &&
           std::string_view(reinterpret_cast<const char*>(payload.data()), prefix.size()) == prefix;
  }
};

// Every segment from SOI to EOI in stream order (SOI and EOI with empty
// payloads).  Returns what it could read if the stream is malformed.
inline std::vector<JpegSegment> JpegSegments(std::span<const std::uint8_t> s) {
  std::vector<JpegSegment> segments;
  std::size_t pos = 0;
  while (pos + 1 < s.size() && s[pos] == 0xFF) {
    JpegSegment seg;
    seg.marker = s[pos + 1];
    seg.offset = pos;
    pos += 2;
    const bool standalone = seg.marker == 0xD8 || seg.marker == 0xD9;
    if (!standalone) {
      if (pos + 2 > s.size()) break;
      const std::size_t length = (std::size_t{s[pos]} << 8) | s[pos + 1];
      if (length < 2 || pos + length > s.size()) break;
      seg.payload_offset = pos + 2;
      seg.payload = s.subspan(pos + 2, length - 2);
      pos += length;
    }
    if (seg.marker == 0xDA) {
      // Entropy-coded data runs to the next marker that is neither a
      // stuffed zero nor a restart marker.
      seg.data_offset = pos;
      while (pos + 1 < s.size() &&
             !(s[pos] == 0xFF && s[pos + 1] != 0x00 && (s[pos + 1] < 0xD0 || s[pos + 1] > 0xD7))) {
        ++pos;
      }
      seg.data_size = pos - seg.data_offset;
    }
    segments.push_back(seg);
    if (seg.marker == 0xD9) break;
  }
  return segments;
}

}  // namespace testing_support
