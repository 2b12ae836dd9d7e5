// How the two picture streams are built, read from their bytes: progressive
// frames, the number of components, and the header blocks each carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "assets/pictures.h"
#include "tests/assets/jpeg_segments.h"

namespace {

using testing_support::JpegSegment;
using testing_support::JpegSegments;

// Checks the structure of both picture streams without decoding them, working on the segment list
// that JpegSegments reads from the bytes. The parameterized fixture parses its stream afresh for
// each test and covers what both pictures share: the frame, the scans and the JFIF header. Two
// further tests go into one picture's own metadata, the worksheet's ICC profile and the emblem's
// Exif block. The byte readers here do no bounds checks, so size assertions come before the
// fixed-position reads; ICC numbers are big-endian, while the Exif block is read as little-endian.
std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
// Widened to 32 bits so that Le32 can shift the result: bytes 0x69 0x87 give 0x8769.
std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}
// Takes a length rather than stopping at a zero, so a signature with a zero byte in it compares in
// full.
std::string Chars(std::span<const std::uint8_t> b, std::size_t at, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), n);
}

struct StreamCase {
  const char* name;
  std::span<const std::uint8_t> (*stream)();
  int components;
  int width;
  int height;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.name;
}

class PictureStream : public testing::TestWithParam<StreamCase> {
 protected:
  // Initialized while the fixture is constructed, when GetParam() is already valid. The payloads
  // are views into the stream's bytes, not copies.
  std::vector<JpegSegment> segments_ = JpegSegments(GetParam().stream());

  std::vector<JpegSegment> With(std::uint8_t marker) const {
    std::vector<JpegSegment> found;
    std::copy_if(segments_.begin(), segments_.end(), std::back_inserter(found),
                 [&](const JpegSegment& s) { return s.marker == marker; });
    return found;
  }
};

TEST_P(PictureStream, IsOneProgressiveFrameFromSoiToEoiWithSeveralScans) {
  ASSERT_GE(segments_.size(), 3u);
  EXPECT_EQ(segments_.front().marker, 0xD8);
  EXPECT_EQ(segments_.back().marker, 0xD9);
  // The end marker is two bytes long, so its offset plus 2 must be the stream's size.
  EXPECT_EQ(segments_.back().offset + 2, GetParam().stream().size()) << "bytes after EOI";
  const auto frames = [&] {
    int n = 0;
    for (const JpegSegment& s : segments_) {
      // 0xC0 to 0xCF are frame headers except 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
      // (arithmetic coding conditioning).
      const bool sof = s.marker >= 0xC0 && s.marker <= 0xCF && s.marker != 0xC4 &&
                       s.marker != 0xC8 && s.marker != 0xCC;
      n += sof ? 1 : 0;
    }
    return n;
  }();
  EXPECT_EQ(frames, 1);
  const auto sof2 = With(0xC2);
  ASSERT_EQ(sof2.size(), 1u) << "no progressive frame header (SOF2)";
  const auto& p = sof2[0].payload;
  EXPECT_EQ(p[0], 8) << "sample precision";
  // Big-endian, height before width: 278 is stored as 0x01 0x16, that is 256 + 22.
  EXPECT_EQ((p[1] << 8) | p[2], GetParam().height);
  EXPECT_EQ((p[3] << 8) | p[4], GetParam().width);
  EXPECT_EQ(p[5], GetParam().components);
  // A progressive stream refines the picture over several scans.
  EXPECT_GT(With(0xDA).size(), 2u);
}

TEST_P(PictureStream, StartsWithJfifHeader) {
  ASSERT_GE(segments_.size(), 2u);
  const JpegSegment& app0 = segments_[1];
  EXPECT_EQ(app0.marker, 0xE0);
  // The explicit length keeps the terminating zero in the comparison; a plain literal would end at
  // "JFIF".
  ASSERT_TRUE(app0.PayloadStartsWith(std::string_view("JFIF\0", 5)));
  ASSERT_GE(app0.payload.size(), 14u);
  EXPECT_EQ(app0.payload[5], 1) << "JFIF major version";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureStream,
    testing::Values(StreamCase{"Worksheet", assets::WorksheetJpeg, 1, 313, 278},
                    StreamCase{"Emblem", assets::EmblemJpeg, 3, 40, 40}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(WorksheetStream, CarriesOneCompleteIccGreyDisplayProfile) {
  const auto segments = JpegSegments(assets::WorksheetJpeg());
  std::vector<std::uint8_t> profile;
  int chunks = 0;
  for (const JpegSegment& s : segments) {
    if (s.marker != 0xE2 || !s.PayloadStartsWith(std::string_view("ICC_PROFILE\0", 12))) continue;
    ++chunks;
    ASSERT_GE(s.payload.size(), 14u);
    // Chunks are numbered from 1, and the counter was raised just above, so the first must carry
    // 1. Bytes 12 and 13 follow the 12-byte identifier, and the profile data starts at 14.
    EXPECT_EQ(s.payload[12], chunks) << "chunk sequence number";
    EXPECT_EQ(s.payload[13], 1) << "chunk count";
    profile.insert(profile.end(), s.payload.begin() + 14, s.payload.end());
  }
  ASSERT_EQ(chunks, 1);
  // The fixed header takes 128 bytes and the tag count 4 more, which makes the reads up to the
  // count valid.
  ASSERT_GE(profile.size(), 132u);
  EXPECT_EQ(Be32(profile, 0), profile.size()) << "declared profile size";
  EXPECT_EQ(profile[8], 2) << "ICC major version";
  EXPECT_EQ(Chars(profile, 12, 4), "mntr");
  EXPECT_EQ(Chars(profile, 16, 4), "GRAY");
  EXPECT_EQ(Chars(profile, 20, 4), "XYZ ");
  EXPECT_EQ(Chars(profile, 36, 4), "acsp");
  // Every tag lies inside the profile; the grey tone curve and the white
  // point are there.
  const std::uint32_t count = Be32(profile, 128);
  std::vector<std::string> tags;
  for (std::uint32_t i = 0; i < count; ++i) {
    // An entry is 12 bytes: signature, offset, size. Entry 2 starts at 132 + 24 = 156, with its
    // offset at 160 and its size at 164.
    const std::size_t entry = 132 + 12 * i;
    ASSERT_LE(entry + 12, profile.size());
    const std::uint32_t offset = Be32(profile, entry + 4);
    const std::uint32_t size = Be32(profile, entry + 8);
    EXPECT_LE(offset + size, profile.size()) << Chars(profile, entry, 4);
    EXPECT_EQ(offset % 4, 0u) << Chars(profile, entry, 4);
    // Joins the tag's signature with the type signature found at the start of its data, as in
    // "kTRC/curv".
    tags.push_back(Chars(profile, entry, 4) + "/" + Chars(profile, offset, 4));
  }
  for (const char* expected : {"desc/desc", "cprt/text", "wtpt/XYZ ", "kTRC/curv"}) {
    EXPECT_NE(std::find(tags.begin(), tags.end(), expected), tags.end()) << expected;
  }
}

TEST(EmblemStream, CarriesExifBlockRightAfterJfifHeader) {
  const auto segments = JpegSegments(assets::EmblemJpeg());
  ASSERT_GE(segments.size(), 3u);
  const JpegSegment& app1 = segments[2];
  ASSERT_EQ(app1.marker, 0xE1);
  ASSERT_TRUE(app1.PayloadStartsWith(std::string_view("Exif\0\0", 6)));
  // Offsets inside the block count from the TIFF header, so the 6-byte Exif identifier is dropped
  // first.
  const auto tiff = app1.payload.subspan(6);
  ASSERT_GE(tiff.size(), 8u);
  EXPECT_EQ(Chars(tiff, 0, 4), std::string("II*\0", 4)) << "little-endian TIFF header";
  // Walk IFD0 and the Exif IFD it points to; every entry must lie inside.
  const auto read_ifd = [&](std::uint32_t at, std::vector<std::uint32_t>& tags) {
    ASSERT_LE(at + 2, tiff.size());
    const std::uint32_t n = Le16(tiff, at);
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next one: 5
    // entries need 66 bytes.
    ASSERT_LE(at + 2 + 12 * n + 4, tiff.size());
    for (std::uint32_t i = 0; i < n; ++i) tags.push_back(Le16(tiff, at + 2 + 12 * i));
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
  };
  std::vector<std::uint32_t> ifd0;
  read_ifd(Le32(tiff, 4), ifd0);
  // An ASSERT inside the lambda leaves only the lambda, so the test has to stop itself here before
  // it uses the tags.
  ASSERT_FALSE(HasFatalFailure());
  const auto pointer = std::find(ifd0.begin(), ifd0.end(), 0x8769u);
  ASSERT_NE(pointer, ifd0.end()) << "no Exif IFD pointer";
  // Turns the tag's index back into a byte position: with IFD0 at 8 and index 3, the entry is at 8
  // + 2 + 36 = 46. Its value, the offset of the Exif IFD, lies 8 bytes further on, after tag, type
  // and count.
  const std::uint32_t entry =
      Le32(tiff, 4) + 2 + 12 * static_cast<std::uint32_t>(pointer - ifd0.begin());
  std::vector<std::uint32_t> exif;
  read_ifd(Le32(tiff, entry + 8), exif);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(std::find(exif.begin(), exif.end(), 0x9000u), exif.end()) << "no Exif version";
}

}  // namespace
