// Reading a face's name, weight and slant from the font file's own tables,
// as the Windows font source does with the bytes GDI hands it: real files
// of the machine, a collection put together from them, and damaged copies.
#include "ui/fonts/sfnt_face.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation/";

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SfntFace, NamesWeightAndSlantOfRealFiles) {
  struct Case {
    const char* file;
    const char* postscript_name;
    int weight;
    bool italic;
  };
  const Case cases[] = {
      {"LiberationSans-Regular.ttf", "LiberationSans", 400, false},
      {"LiberationSans-Bold.ttf", "LiberationSans-Bold", 700, false},
      {"LiberationSansNarrow-BoldItalic.ttf", "LiberationSansNarrow-BoldItalic", 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<unsigned char> file = ReadFile(std::string(kLiberation) + c.file);
    ASSERT_GT(file.size(), 1000u) << "fonts-liberation is not installed";
    const ui::SfntFace face = ui::DescribeSfnt(file, 0);
    EXPECT_TRUE(face.valid);
    EXPECT_EQ(face.postscript_name, c.postscript_name);
    EXPECT_EQ(face.weight, c.weight);
    EXPECT_EQ(face.italic, c.italic);
    EXPECT_FALSE(ui::DescribeSfnt(file, 1).valid) << "a single face has no index 1";
  }
}

TEST(SfntFace, DamagedFilesAreInvalidNotRead) {
  const std::vector<unsigned char> file =
      ReadFile(std::string(kLiberation) + "LiberationSans-Bold.ttf");
  ASSERT_GT(file.size(), 1000u);
  for (std::size_t length :
       {std::size_t{0}, std::size_t{4}, std::size_t{12}, std::size_t{100}, file.size() / 2}) {
    const std::vector<unsigned char> cut(file.begin(), file.begin() + length);
    EXPECT_FALSE(ui::DescribeSfnt(cut, 0).valid) << "cut to " << length << " bytes";
  }
  // Table records pointing far past the end.
  std::vector<unsigned char> wild = file;
  for (std::size_t record = 12; record + 16 <= 12 + 16 * 4; record += 16) {
    for (int k = 8; k < 16; ++k) wild[record + k] = 0xFF;
  }
  EXPECT_NO_FATAL_FAILURE(ui::DescribeSfnt(wild, 0));
  // A collection header that claims more faces than it has offsets for.
  std::vector<unsigned char> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(ui::DescribeSfnt(collection, 3).valid);
  EXPECT_EQ(ui::CollectionIndex(collection, std::vector<unsigned char>(12, 0)), -1);
}

// A collection of two faces, each face's directory where the header says:
// the index of a face is found from the directory GDI hands out for it.
TEST(SfntFace, CollectionIndexFromTheFacesDirectory) {
  const std::vector<unsigned char> regular =
      ReadFile(std::string(kLiberation) + "LiberationSans-Regular.ttf");
  const std::vector<unsigned char> bold =
      ReadFile(std::string(kLiberation) + "LiberationSans-Bold.ttf");
  ASSERT_GT(regular.size(), 1000u);
  ASSERT_GT(bold.size(), 1000u);
  std::vector<unsigned char> collection(bold.begin(), bold.end());
  const std::size_t second = collection.size();
  collection.insert(collection.end(), regular.begin(), regular.end());
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) collection[at + k] = static_cast<unsigned char>(v >> (24 - 8 * k));
  };
  const std::vector<unsigned char> bold_directory(bold.begin(), bold.begin() + 12 + 16 * 4);
  const std::vector<unsigned char> regular_directory(regular.begin(),
                                                     regular.begin() + 12 + 16 * 4);
  std::vector<unsigned char> header = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2};
  collection.insert(collection.begin(), 20, 0);
  std::copy(header.begin(), header.end(), collection.begin());
  put32(12, 20);
  put32(16, static_cast<std::uint32_t>(20 + second));
  EXPECT_EQ(ui::CollectionIndex(collection, regular_directory), 1);
  EXPECT_EQ(ui::CollectionIndex(collection, bold_directory), 0);
  EXPECT_EQ(ui::CollectionIndex(bold, bold_directory), -1) << "not a collection";
}

}  // namespace
