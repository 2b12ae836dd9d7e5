// Memory for what the font engine keeps for its whole life, its glyphs:
// handed out from blocks of its own, one piece after another, and given
// back only with the engine.  Rendered on the start's thread among
// FreeType's passing allocations, each glyph on its own would keep a page
// of that thread's heap that is free but for it.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace ui {

class GlyphMemory {
 public:
  GlyphMemory() = default;
  GlyphMemory(const GlyphMemory&) = delete;
  GlyphMemory& operator=(const GlyphMemory&) = delete;

  // `bytes` at `alignment` (at most the platform's largest), valid until
  // the memory goes.
  void* Take(std::size_t bytes, std::size_t alignment);

 private:
  static constexpr std::size_t kBlock = 16 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t size_ = 0;  // of the last block
  std::size_t used_ = 0;  // of the last block
};

// A container's allocator from a GlyphMemory: freeing is left to the memory.
// Without one (default-made) it is the ordinary heap's.
template <typename T>
class GlyphAllocator {
 public:
  using value_type = T;
  GlyphAllocator() = default;
  explicit GlyphAllocator(GlyphMemory* memory) : memory_(memory) {}
  template <typename U>
  GlyphAllocator(const GlyphAllocator<U>& other) : memory_(other.Memory()) {}

  T* allocate(std::size_t n) {
    if (memory_ == nullptr) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(memory_->Take(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t) {
    if (memory_ == nullptr) ::operator delete(p);
  }
  GlyphMemory* Memory() const { return memory_; }
  friend bool operator==(const GlyphAllocator& a, const GlyphAllocator& b) {
    return a.memory_ == b.memory_;
  }

 private:
  GlyphMemory* memory_ = nullptr;
};

}  // namespace ui
