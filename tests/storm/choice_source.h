// Where the storm's choices come from: a seeded generator for the storm
// runs, or the fuzzer's bytes.  Both answer "a number below n"; the byte
// source runs dry, which ends the sequence it drives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace storm {

// SplitMix64: tiny, fast, and the same sequence under every compiler, so a
// printed seed replays anywhere.
class SeededSource {
 public:
  explicit SeededSource(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Below(std::uint32_t n) {
    return n == 0 ? 0 : static_cast<std::uint32_t>(Next() % n);
  }
  bool Dry() const { return false; }

 private:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

class ByteSource {
 public:
  explicit ByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Two bytes per choice at most: enough for any coordinate range used.
  std::uint32_t Below(std::uint32_t n) {
    if (n <= 1) return 0;
    std::uint32_t v = Byte();
    if (n > 256) v = (v << 8) | Byte();
    return v % n;
  }
  bool Dry() const { return pos_ >= bytes_.size(); }

 private:
  std::uint32_t Byte() { return pos_ < bytes_.size() ? bytes_[pos_++] : 0; }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace storm
