// Decoding the picture streams: the emblem as a colour picture, and damaged
// streams of every kind giving no picture rather than a crash or an exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "tests/assets/jpeg_segments.h"
#include "ui/jpeg_image.h"
#include "ui/resample.h"

namespace {

using testing_support::JpegSegment;
using testing_support::JpegSegments;

// Decodes the two embedded pictures and checks their pixels and what the picture object keeps,
// then feeds the decoder broken copies of both streams. Damages() is the shared table: each entry
// edits a private copy of a good stream, finding its place through the parsed segments. AllCases()
// pairs each table index with both pictures, and DamagedStream applies that entry inside the test
// body, so only the index travels with the parameter. Each damaged stream must fail both in the
// plain decoder and in the picture object.
TEST(EmblemPicture, DecodesTo40By40ColourOnPaleGreenGreyGround) {
  const auto decoded = ui::DecodeJpeg(assets::EmblemJpeg());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 40);
  EXPECT_EQ(decoded->height, 40);
  int coloured = 0;
  for (ui::Pixel p : decoded->pixels) {
    const int r = ui::PixelR(p), g = ui::PixelG(p), b = ui::PixelB(p);
    // The comparison adds 0 or 1. A pixel of 200, 150, 170 has a spread of 50 and counts; a grey
    // one has spread 0 and does not.
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 40;
  }
  EXPECT_GT(coloured, 100) << "a colour drawing, not grey";
  for (auto [x, y] : {std::pair{0, 0}, {39, 39}, {0, 39}, {1, 1}}) {
    const ui::Pixel p = decoded->At(x, y);
    const int r = ui::PixelR(p), g = ui::PixelG(p), b = ui::PixelB(p);
    EXPECT_GT(std::min({r, g, b}), 170) << x << "," << y << " pale";
    EXPECT_GT(g, r) << x << "," << y << " greenish";
    EXPECT_GT(g, b) << x << "," << y << " greenish";
    // Bounds the tint from above: 215, 225, 210 passes with 225 - 210 = 15, while a strong green
    // fails although it is "greenish" too.
    EXPECT_LT(g - std::min(r, b), 30) << x << "," << y << " grey-green, not green";
  }
}

// The worksheet, a greyscale stream, is kept a byte a pixel; in a scaled
// window the picture keeps only the copy it paints, and is decoded again,
// the same, when asked for at its own size after all.
TEST(WorksheetPicture, KeepsGreysAndOnlyTheCopyPainted) {
  const auto decoded = ui::DecodeJpeg(assets::WorksheetJpeg());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(decoded->pixels.empty());
  EXPECT_EQ(decoded->grey.size(), 313u * 278u);
  // A reference made outside the picture object, at exactly twice the size in both directions, to
  // compare its painted copy with.
  const ui::Bitmap twice = ui::Resample(*decoded, 626, 556);

  ui::TJPEGImage image;
  image.LoadFromBytes(assets::WorksheetJpeg());
  // Loading alone must not decode; the size becomes known with the first GetBitmap call.
  EXPECT_EQ(image.DecodedSize(), std::nullopt);
  const ui::Bitmap* painted = image.GetBitmap(626, 556);
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->grey, twice.grey);
  EXPECT_EQ(image.DecodedSize(), (ui::TSize{313, 278})) << "its own size, still known";
  EXPECT_EQ(image.GetBitmap(626, 556), painted) << "kept";
  EXPECT_EQ(image.DecodeCount(), 1);

  // From here on the scaled copy is fetched again rather than read through the earlier pointer,
  // since this call may replace what the object keeps.
  const ui::Bitmap* own = image.GetBitmap(313, 278);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->grey, decoded->grey);
  EXPECT_EQ(image.DecodeCount(), 2) << "the copy at its own size was not kept";
  EXPECT_EQ(image.GetBitmap(626, 556)->grey, twice.grey);
  EXPECT_EQ(image.DecodeCount(), 2);
}

using Bytes = std::vector<std::uint8_t>;

// The result refers into the caller's vector, which must outlive it. A missing marker throws, so a
// damage that cannot be applied fails its test instead of passing on an undamaged stream.
const JpegSegment& First(const std::vector<JpegSegment>& segments, std::uint8_t marker) {
  for (const JpegSegment& s : segments) {
    if (s.marker == marker) return s;
  }
  throw std::runtime_error("marker missing");
}

struct Damage {
  const char* name;
  // Turns a good stream (and its segments) into a damaged one.
  std::function<Bytes(Bytes, const std::vector<JpegSegment>&)> apply;
};

// The size must not exceed the present one, because resize would then append zeros instead of
// cutting.
Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}
// Inverting all eight bits guarantees a changed byte, for example 0xD8 becomes 0x27; at() throws
// if the place is outside the stream.
Bytes Flip(Bytes b, std::size_t at) {
  b.at(at) ^= 0xFF;
  return b;
}

const std::vector<Damage>& Damages() {
  using Segs = const std::vector<JpegSegment>&;
  // Built on first use, which matters because the suite's parameters are generated before main
  // runs. In the frame header the payload begins with the sample precision, and byte 5 is the
  // component count, so flipping turns 8 into 247 and 3 into 252.
  static const std::vector<Damage> damages = {
      {"Empty", [](Bytes, Segs) { return Bytes{}; }},
      {"OnlyStartOfImage", [](Bytes b, Segs) { return Cut(b, 2); }},
      {"CutInsideFrameHeader", [](Bytes b, Segs s) { return Cut(b, First(s, 0xC2).offset + 6); }},
      {"CutBeforeFirstScanData",
       [](Bytes b, Segs s) { return Cut(b, First(s, 0xDA).data_offset); }},
      {"CutInsideFirstScan",
       [](Bytes b, Segs s) {
         const JpegSegment& sos = First(s, 0xDA);
         return Cut(b, sos.data_offset + sos.data_size / 2);
       }},
      {"CutAtHalf", [](Bytes b, Segs) { return Cut(b, b.size() / 2); }},
      {"CutBeforeEndOfImage", [](Bytes b, Segs) { return Cut(b, b.size() - 2); }},
      {"FlippedStartOfImage", [](Bytes b, Segs) { return Flip(b, 1); }},
      {"FlippedSamplePrecision",
       [](Bytes b, Segs s) { return Flip(b, First(s, 0xC2).payload_offset); }},
      {"FlippedComponentCount",
       [](Bytes b, Segs s) { return Flip(b, First(s, 0xC2).payload_offset + 5); }},
      {"FlippedHuffmanTableClass",
       [](Bytes b, Segs s) { return Flip(b, First(s, 0xC4).payload_offset); }},
      {"FlippedScanComponentId",
       [](Bytes b, Segs s) { return Flip(b, First(s, 0xDA).payload_offset + 1); }},
      {"EndOfImageInsideFirstScan",
       [](Bytes b, Segs s) {
         const JpegSegment& sos = First(s, 0xDA);
         // Unlike the cuts, this keeps the length: with 100 data bytes at offset 600, bytes 650
         // and 651 become the end marker and the rest still follows.
         const std::size_t at = sos.data_offset + sos.data_size / 2;
         b.at(at) = 0xFF;
         b.at(at + 1) = 0xD9;
         return b;
       }},
  };
  return damages;
}

struct DamageCase {
  const char* picture;
  std::span<const std::uint8_t> (*stream)();
  std::size_t damage;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.picture << "/" << Damages()[c.damage].name;
}

class DamagedStream : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStream, DecodesToNothing) {
  const auto good = GetParam().stream();
  // Proves the undamaged stream decodes, so that a failure below can only come from the damage.
  ASSERT_TRUE(ui::DecodeJpeg(good).has_value());
  const Bytes bad =
      Damages()[GetParam().damage].apply(Bytes(good.begin(), good.end()), JpegSegments(good));
  EXPECT_FALSE(ui::DecodeJpeg(bad).has_value());
  // The picture object built on it stays empty, and stays so.
  ui::TJPEGImage image;
  image.LoadFromBytes(bad);
  EXPECT_EQ(image.GetBitmap(), nullptr);
  // The second call must give null without another attempt: the count of 1 below shows that a
  // failed decode is remembered.
  EXPECT_EQ(image.GetBitmap(), nullptr);
  EXPECT_EQ(image.DecodeCount(), 1);
}

std::vector<DamageCase> AllCases() {
  std::vector<DamageCase> cases;
  for (std::size_t i = 0; i < Damages().size(); ++i) {
    cases.push_back({"Worksheet", assets::WorksheetJpeg, i});
    cases.push_back({"Emblem", assets::EmblemJpeg, i});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, DamagedStream, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, hence the underscore here, as in Worksheet_CutAtHalf, where
                           // PrintTo uses a slash.
                           return std::string(info.param.picture) + "_" +
                                  Damages()[info.param.damage].name;
                         });

}  // namespace
