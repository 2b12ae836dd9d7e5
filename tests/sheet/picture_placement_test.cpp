// Where the two pictures stand in the window, read from the presented
// screen: the worksheet centred in its box, the emblem at its box's corner,
// both at their natural size.
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "assets/pictures.h"
#include "tests/support/lab_window.h"
#include "ui/color.h"
#include "ui/jpeg_image.h"

namespace {

using testing_support::LabWindow;

const ui::Pixel kFace = ui::ColorToPixel(ui::clBtnFace);

struct Placement {
  const char* name;
  std::span<const std::uint8_t> (*stream)();
  ui::TRect box;  // the picture item's box
  ui::TPoint at;  // where the picture's top-left pixel lands
};

const Placement kWorksheet{
    "worksheet", assets::WorksheetJpeg, ui::TRect::FromSize(400, 120, 321, 281), {404, 121}};
const Placement kEmblem{
    "emblem", assets::EmblemJpeg, ui::TRect::FromSize(748, 485, 41, 41), {748, 485}};

// Every screen pixel of the picture's area equals the decoded picture's
// pixel, so it is neither scaled nor moved; every other pixel of the box
// shows the window's background.
void ExpectShownAt(const LabWindow& w, const Placement& p) {
  const std::optional<ui::Bitmap> picture = ui::DecodeJpeg(p.stream());
  ASSERT_TRUE(picture.has_value()) << p.name;
  const ui::TRect area = ui::TRect::FromSize(p.at.x, p.at.y, picture->width, picture->height);
  int wrong_picture = 0, wrong_margin = 0;
  for (int y = p.box.top; y < p.box.bottom; ++y) {
    for (int x = p.box.left; x < p.box.right; ++x) {
      const ui::Pixel shown = w.ClientPixel(x, y);
      if (area.Contains({x, y})) {
        wrong_picture += shown != picture->At(x - p.at.x, y - p.at.y);
      } else {
        wrong_margin += shown != kFace;
      }
    }
  }
  EXPECT_EQ(wrong_picture, 0) << p.name << ": pixels that differ from the picture";
  EXPECT_EQ(wrong_margin, 0) << p.name << ": margin pixels that are not the background";
}

TEST(PicturePlacement, WorksheetStandsFourRightAndOneDownInItsBox) {
  LabWindow w;
  ExpectShownAt(w, kWorksheet);
  // The picture's corners are where they should be: x 404 to 716, y 121 to 398.
  const auto picture = ui::DecodeJpeg(assets::WorksheetJpeg());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(w.ClientPixel(716, 398), picture->At(312, 277));
  EXPECT_EQ(w.ClientPixel(403, 121), kFace);
  EXPECT_EQ(w.ClientPixel(404, 120), kFace);
  EXPECT_EQ(w.ClientPixel(717, 398), kFace);
  EXPECT_EQ(w.ClientPixel(716, 399), kFace);
}

TEST(PicturePlacement, EmblemFillsItsBoxButTheLastColumnAndRow) {
  LabWindow w;
  ExpectShownAt(w, kEmblem);
  for (int i = 0; i < 41; ++i) {
    EXPECT_EQ(w.ClientPixel(788, 485 + i), kFace) << "spare column, y " << 485 + i;
    EXPECT_EQ(w.ClientPixel(748 + i, 525), kFace) << "spare row, x " << 748 + i;
  }
}

}  // namespace
