/*
 * Maps a whole file and closes its descriptor at once; only a failed open sets open_error_, so a
 * failed mmap or an empty file shows just as empty Bytes().
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ui/fonts/mapped_file.h"

namespace ui {

MappedFile::MappedFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    open_error_ = errno;
    return;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      base_ = p;
      size_ = static_cast<std::size_t>(st.st_size);
    }
  }
  // The mapping holds its own reference to the file, so it outlasts the descriptor.
  close(fd);
}

void MappedFile::GiveBackPages() const {
  // A read-only mapping of a file: dropped pages come back unchanged.
  if (base_ != nullptr) madvise(base_, size_, MADV_DONTNEED);
}

MappedFile::~MappedFile() {
  if (base_ != nullptr) munmap(base_, size_);
}

}  // namespace ui
