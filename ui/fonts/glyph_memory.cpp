#include "ui/fonts/glyph_memory.h"

#include <algorithm>

namespace ui {

void* GlyphMemory::Take(std::size_t bytes, std::size_t alignment) {
  std::size_t at = (used_ + alignment - 1) / alignment * alignment;
  if (blocks_.empty() || at + bytes > size_) {
    size_ = std::max(kBlock, bytes);
    // Left uninitialised: a page of the block is the system's only once used.
    blocks_.emplace_back(new std::byte[size_]);
    at = 0;
  }
  used_ = at + bytes;
  return blocks_.back().get() + at;
}

}  // namespace ui
