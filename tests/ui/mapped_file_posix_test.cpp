// A mapped file lets go of its pages on request and reads the same bytes
// again afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/fonts/mapped_file.h"

namespace {

// Resident KiB of the process's mapping that starts at `base`.
long ResidentKib(const void* base) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool in_mapping = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0;
    std::istringstream head(line);
    // A header such as "7f1200000000-7f1200040000 r--p" parses as hex up to the dash, giving the
    // start address; field lines fail this test and keep the current in_mapping.
    if (line.find('-') != std::string::npos && (head >> std::hex >> start) && head.peek() == '-') {
      in_mapping = start == reinterpret_cast<std::uintptr_t>(base);
    } else if (in_mapping && line.rfind("Rss:", 0) == 0) {
      // stol skips the padding before the number and stops at the unit after it.
      return std::stol(line.substr(4));
    }
  }
  // Distinct from 0, so a mapping that has vanished cannot pass for one with no resident pages.
  return -1;
}

TEST(MappedFile, GivesBackItsPagesAndReadsTheSameBytesAgain) {
  char path[] = "/tmp/lab8-mapped-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::vector<unsigned char> content(256 * 1024);
  // The values wrap modulo 256, so pages that came back zeroed would fail the comparison.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<unsigned char>(i * 7);
  ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(fd);
  {
    const ui::MappedFile file(path);
    ASSERT_EQ(file.Bytes().size(), content.size());
    // Comparing also touches every page, which makes all 256 KiB resident for the next check.
    EXPECT_TRUE(std::equal(content.begin(), content.end(), file.Bytes().begin()));
    EXPECT_GE(ResidentKib(file.Bytes().data()), 256);
    file.GiveBackPages();
    // Measured before the bytes are read again, since reading brings the pages back in.
    EXPECT_EQ(ResidentKib(file.Bytes().data()), 0);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), file.Bytes().begin()));
  }
  unlink(path);
}

TEST(MappedFile, AFileThatCannotBeOpenedHasNothingToGiveBack) {
  const ui::MappedFile file("/nonexistent/lab8-font.ttf");
  EXPECT_NE(file.OpenError(), 0);
  EXPECT_TRUE(file.Bytes().empty());
  file.GiveBackPages();  // nothing mapped: nothing happens
}

}  // namespace
