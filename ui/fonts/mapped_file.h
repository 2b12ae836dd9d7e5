// A file mapped read-only; the pages are the page cache's, shared with
// every other process that maps it.  Empty when the file cannot be read.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace ui {

class MappedFile {
 public:
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const unsigned char> Bytes() const {
    return {static_cast<const unsigned char*>(base_), size_};
  }
  // Why the file could not be opened (an errno value), 0 if it could.
  int OpenError() const { return open_error_; }
  // Lets go of the pages read so far (they stay in the page cache); the
  // bytes stay valid and are read again when next touched.
  void GiveBackPages() const;

 private:
  void* base_ = nullptr;
  std::size_t size_ = 0;
  int open_error_ = 0;
};

}  // namespace ui
