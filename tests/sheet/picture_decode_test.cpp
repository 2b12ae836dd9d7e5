// When the pictures are decoded, and what the window shows when a stream
// does not decode: the box stays background and the register keeps working.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "assets/pictures.h"
#include "tests/support/lab_window.h"
#include "ui/color.h"
#include "ui/jpeg_image.h"

namespace {

using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;

const ui::Pixel kFace = ui::ColorToPixel(ui::clBtnFace);
const ui::TRect kWorksheetBox = ui::TRect::FromSize(400, 120, 321, 281);

void Expose(LabWindow& w) {
  ui::InputEvent e;
  e.kind = ui::InputEvent::Kind::Expose;
  w.Send(e);
}

// Screen pixels of the worksheet's area that differ from the picture.
int WorksheetPixelsWrong(const LabWindow& w, const ui::Bitmap& picture) {
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      wrong += w.ClientPixel(404 + x, 121 + y) != picture.At(x, y);
  }
  return wrong;
}

TEST(PictureDecoding, EachStreamIsDecodedOnceAndRepaintedFromTheKeptBitmap) {
  LabWindow w;
  ui::TJPEGImage& worksheet = w.Form().Image1->Picture().Graphic();
  ui::TJPEGImage& emblem = w.Form().Image2->Picture().Graphic();
  // Shown with the window: decoded for that first painting.
  EXPECT_EQ(worksheet.DecodeCount(), 1);
  EXPECT_EQ(emblem.DecodeCount(), 1);

  w.Click(testing_support::kD);  // D
  w.Click(testing_support::kC);  // C: a shift
  w.Click(560, 260);             // on the worksheet itself
  w.Click(760, 500);             // on the emblem
  Expose(w);                     // the whole window painted again
  Expose(w);

  EXPECT_EQ(worksheet.DecodeCount(), 1);
  EXPECT_EQ(emblem.DecodeCount(), 1);
  const auto picture = ui::DecodeJpeg(assets::WorksheetJpeg());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(WorksheetPixelsWrong(w, *picture), 0) << "repainted from the kept bitmap";
}

TEST(PictureDecoding, UndecodableStreamLeavesBackgroundAndTheRegisterWorking) {
  const auto good = assets::WorksheetJpeg();
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {},                                              // empty
      {good.begin(), good.begin() + good.size() / 2},  // cut short
      [&] {                                            // not a JPEG at all
        std::vector<std::uint8_t> b(good.begin(), good.end());
        b[0] ^= 0xFF;
        return b;
      }(),
  };
  for (const auto& stream : damaged) {
    SCOPED_TRACE(testing::Message() << "stream of " << stream.size() << " bytes");
    LabWindow w;  // the stream outlives the window
    w.Form().Image1->Picture().LoadJpeg(stream);
    Expose(w);
    int not_face = 0;
    for (int y = kWorksheetBox.top; y < kWorksheetBox.bottom; ++y) {
      for (int x = kWorksheetBox.left; x < kWorksheetBox.right; ++x) {
        not_face += w.ClientPixel(x, y) != kFace;
      }
    }
    EXPECT_EQ(not_face, 0) << "the box shows the window's background";
    EXPECT_EQ(w.Form().Image1->Picture().Graphic().GetBitmap(), nullptr);

    w.Click(testing_support::kD);  // D to 1
    w.Click(testing_support::kC);  // C to 1: Q1 takes D
    EXPECT_EQ(LevelAt(w, w.StageBox(1)), ShownLevel::One);
    EXPECT_EQ(LevelAt(w, ui::TRect::FromSize(56, 197, 25, 25)), ShownLevel::One) << "C";
  }
}

}  // namespace
