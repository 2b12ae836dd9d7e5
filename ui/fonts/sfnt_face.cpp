/*
 * Reads a face's name, weight and slant from font bytes, and finds which face of a collection a
 * table directory belongs to. DescribeSfnt gets the directory's place from FaceOffset, looks up
 * tables with FindTable and hands the name table to PostScriptName. Offsets count from the start
 * of the file, in a collection too, except inside the name table, which has a Reader of its own.
 */
#include "ui/fonts/sfnt_face.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ui {
namespace {

// Big-endian reads that yield 0 past the end: a damaged file reads as
// missing fields, never out of bounds.
struct Reader {
  std::span<const unsigned char> bytes;

  bool Has(std::size_t offset, std::size_t length) const {
    // Written as a subtraction because offset + length could wrap. With 10 bytes, Has(8, 2) holds
    // and Has(8, 3) fails, as 3 > 10 - 8.
    return offset <= bytes.size() && length <= bytes.size() - offset;
  }
  std::uint32_t U16(std::size_t offset) const {
    return Has(offset, 2) ? (bytes[offset] << 8) | bytes[offset + 1] : 0;
  }
  std::uint32_t U32(std::size_t offset) const {
    return Has(offset, 4) ? (U16(offset) << 16) | U16(offset + 2) : 0;
  }
};

// Packs the first character highest, to compare equal with U32: "name" gives 0x6E616D65.
constexpr std::uint32_t Tag(const char (&t)[5]) {
  return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
         (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

// Where the face's table directory starts, or nothing.
bool FaceOffset(const Reader& r, int index, std::size_t& offset) {
  if (r.U32(0) == Tag("ttcf")) {
    const std::uint32_t count = r.U32(8);
    const std::size_t entry = 12 + 4 * static_cast<std::size_t>(index);
    if (index < 0 || static_cast<std::uint32_t>(index) >= count || !r.Has(entry, 4)) return false;
    offset = r.U32(entry);
  } else {
    if (index != 0) return false;
    offset = 0;
  }
  return r.Has(offset, 12);
}

// The table's place in the file, or false when the face has none.
bool FindTable(const Reader& r, std::size_t face, std::uint32_t tag, std::size_t& offset,
               std::size_t& length) {
  const std::uint32_t tables = r.U16(face + 4);
  for (std::uint32_t i = 0; i < tables; ++i) {
    // Records of 16 bytes follow the 12-byte header, so record 2 of a directory at 0 starts at 44.
    const std::size_t record = face + 12 + 16 * static_cast<std::size_t>(i);
    if (!r.Has(record, 16)) return false;
    if (r.U32(record) != tag) continue;
    offset = r.U32(record + 8);
    length = r.U32(record + 12);
    // PostScriptName relies on this check: subspan does none itself.
    return r.Has(offset, length);
  }
  return false;
}

// Name 6, from the Windows (UTF-16BE) or the Macintosh (Roman) records;
// PostScript names are ASCII in both.
std::string PostScriptName(const Reader& r, std::size_t table, std::size_t length) {
  const Reader name{r.bytes.subspan(table, length)};
  const std::uint32_t count = name.U16(2);
  const std::size_t strings = name.U16(4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = 6 + 12 * static_cast<std::size_t>(i);
    if (!name.Has(record, 12)) break;
    const std::uint32_t platform = name.U16(record);
    if (name.U16(record + 6) != 6 || (platform != 1 && platform != 3)) continue;
    const std::size_t size = name.U16(record + 8);
    const std::size_t start = strings + name.U16(record + 10);
    // A string outside the table costs only its own record; a later one may still give the name.
    if (!name.Has(start, size)) continue;
    std::string text;
    const std::size_t step = platform == 3 ? 2 : 1;
    // UTF-16BE keeps the low byte of each pair: 00 41 00 72 is read at k = 1 and 3, giving "Ar".
    for (std::size_t k = step - 1; k < size; k += step)
      text += static_cast<char>(name.bytes[start + k]);
    if (!text.empty()) return text;
  }
  return {};
}

}  // namespace

SfntFace DescribeSfnt(std::span<const unsigned char> file, int index) {
  SfntFace face;
  const Reader r{file};
  std::size_t start = 0;
  if (!FaceOffset(r, index, start)) return face;
  std::size_t offset = 0, length = 0;
  if (FindTable(r, start, Tag("name"), offset, length)) {
    face.postscript_name = PostScriptName(r, offset, length);
  }
  // The selection flags end at byte 64; a shorter table leaves weight 400 and upright.
  if (FindTable(r, start, Tag("OS/2"), offset, length) && length >= 64) {
    face.weight = static_cast<int>(r.U16(offset + 4));
    const std::uint32_t selection = r.U16(offset + 62);
    face.italic = (selection & (1u | 1u << 9)) != 0;
  }
  // Without a PostScript name the face is invalid, whatever else was read.
  face.valid = !face.postscript_name.empty();
  return face;
}

int CollectionIndex(std::span<const unsigned char> collection,
                    std::span<const unsigned char> directory) {
  const Reader r{collection};
  // An empty directory would compare equal to the first face, so it is refused here.
  if (r.U32(0) != Tag("ttcf") || directory.empty()) return -1;
  const std::uint32_t count = r.U32(8);
  // The header's count is only believed as far as its offsets are there.
  for (std::uint32_t i = 0; i < count && r.Has(12 + 4 * static_cast<std::size_t>(i), 4); ++i) {
    const std::size_t offset = r.U32(12 + 4 * static_cast<std::size_t>(i));
    if (r.Has(offset, directory.size()) &&
        std::memcmp(collection.data() + offset, directory.data(), directory.size()) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace ui
