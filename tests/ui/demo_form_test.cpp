// The component layer end to end on a small demo form of its own: colours,
// fonts, drawing order, speed-button behaviour, repainting and the menu.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/backends/headless_backend.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/menu.h"
#include "ui/shape.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

namespace {

TEST(Colors, PlatformEncodingAndClassicSystemColours) {
  struct Case {
    ui::TColor color;
    ui::Pixel pixel;
  };
  const Case cases[] = {
      {ui::clBlue, ui::MakePixel(0, 0, 255)},
      {ui::clRed, ui::MakePixel(255, 0, 0)},
      {ui::clNavy, ui::MakePixel(0, 0, 128)},
      {ui::clPurple, ui::MakePixel(128, 0, 128)},
      {ui::clBlack, ui::MakePixel(0, 0, 0)},
      {ui::clWhite, ui::MakePixel(255, 255, 255)},
      {ui::clWindowText, ui::MakePixel(0, 0, 0)},
      {ui::clBtnFace, ui::MakePixel(212, 208, 200)},
      {ui::clGradientInactiveCaption, ui::MakePixel(192, 192, 192)},
  };
  EXPECT_EQ(ui::clBlue, 0x00FF0000u);
  EXPECT_EQ(ui::clRed, 0x000000FFu);
  for (const Case& c : cases) EXPECT_EQ(ui::ColorToPixel(c.color), c.pixel) << std::hex << c.color;
}

TEST(Fonts, FacesResolveAndMeasureAsTheSheetWasLaidOut) {
  ui::FontEngine fonts;
  EXPECT_NE(fonts.Resolve("Arial", true, false).file.find("LiberationSans-Bold"),
            std::string::npos);
  EXPECT_NE(fonts.Resolve("Arial Narrow", true, true).file.find("LiberationSansNarrow-BoldItalic"),
            std::string::npos);
  // A face the machine lacks falls back to the nearest one instead of failing.
  EXPECT_FALSE(fonts.Resolve("No Such Face", false, false).file.empty());
  EXPECT_FALSE(fonts.Resolve("MS Sans Serif", false, false).file.empty());

  ui::TFont bold;
  bold.Name = "Arial";
  bold.Height = 16;
  bold.Bold = true;
  EXPECT_EQ(fonts.TextExtent(bold, "0"), (ui::TSize{9, 19}));
  EXPECT_EQ(fonts.TextExtent(bold, "Лабораторная работа № 8"), (ui::TSize{210, 19}));
  EXPECT_EQ(fonts.TextExtent(bold, "Исследование работы сдвигающего регистра"),
            (ui::TSize{371, 19}));
  // The same face at the same size is opened once.
  EXPECT_EQ(&fonts.Face(bold), &fonts.Face(bold));
}

// Once the start's glyphs are kept the engine rests: the lookups' memory
// and FreeType's faces are let go.  A glyph wanted later opens its face
// again and comes out as from an engine that never rested, and a face not
// looked up before is still found.
TEST(Fonts, ARestedEngineRendersAndFindsAsBefore) {
  ui::TFont bold;
  bold.Name = "Arial";
  bold.Height = 16;
  bold.Bold = true;
  ui::FontEngine rested;
  EXPECT_EQ(rested.TextExtent(bold, "0"), (ui::TSize{9, 19}));
  rested.EndLookups();
  rested.Rest();
  ui::FontEngine fresh;
  for (const char32_t c : std::u32string(U"1Ж0")) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const ui::Glyph& got = rested.Face(bold).GlyphFor(c);
    const ui::Glyph& want = fresh.Face(bold).GlyphFor(c);
    EXPECT_EQ(got.advance, want.advance);
    EXPECT_EQ((ui::TRect{got.left, got.top, got.width, got.height}),
              (ui::TRect{want.left, want.top, want.width, want.height}));
    EXPECT_EQ(got.coverage, want.coverage);
    EXPECT_FALSE(got.coverage.empty());
  }
  EXPECT_FALSE(rested.Face(bold).Empty());
  EXPECT_NE(rested.Resolve("Arial Narrow", true, true).file.find("LiberationSansNarrow-BoldItalic"),
            std::string::npos);
  EXPECT_EQ(rested.MissingFaces(), "");
}

// A small form: two independent toggles, one plain button, a shape, a label
// and two static texts, one of them overlapped by a later drawn shape.
class DemoForm : public ui::TForm {
 public:
  explicit DemoForm(ui::TApplication& app) : ui::TForm(app.Fonts(), "Demo") {
    SetCaption("Demo");
    SetClientSize(200, 120);
    for (const ui::ItemSpec& spec : kItems) ui::CreateItem(*this, spec);
    a = Find<ui::TSpeedButton>("A");
    b = Find<ui::TSpeedButton>("B");
    plain = Find<ui::TSpeedButton>("Plain");
    note = Find<ui::TStaticText>("Note");
    a->OnClick = [this](ui::TObject*) {
      seen_down.push_back(a->Down());
      a->SetCaption(a->Down() ? "1" : "0");
    };
    plain->OnClick = [this](ui::TObject*) { ++plain_clicks; };
    auto& menu = Create<ui::TMainMenu>("Menu");
    menu.Add("Top", "Файл").Add("Quit", "Выход").OnClick = [this](ui::TObject*) { Close(); };
    SetMenu(&menu);
  }

  static constexpr ui::FontSpec kBold{"Arial", 16, true, false, ui::RUSSIAN_CHARSET, ui::clBlue};
  static constexpr ui::ItemSpec kItems[] = {
      {.name = "Note",
       .kind = ui::ItemKind::StaticText,
       .left = 100,
       .top = 10,
       .font = kBold,
       .caption = "0",
       .border = ui::TStaticBorderStyle::sbsSunken,
       .alignment = ui::TAlignment::taCenter},
      {.name = "A",
       .kind = ui::ItemKind::SpeedButton,
       .left = 10,
       .top = 10,
       .width = 25,
       .height = 25,
       .font = kBold,
       .caption = "0",
       .group_index = 1,
       .allow_all_up = true},
      {.name = "B",
       .kind = ui::ItemKind::SpeedButton,
       .left = 10,
       .top = 50,
       .width = 25,
       .height = 25,
       .font = kBold,
       .caption = "0",
       .group_index = 2,
       .allow_all_up = true},
      {.name = "Plain",
       .kind = ui::ItemKind::SpeedButton,
       .left = 50,
       .top = 50,
       .width = 25,
       .height = 25,
       .font = kBold,
       .caption = "P"},
      // Drawn after the static text and over it: the text must stay on top.
      {.name = "Cover",
       .kind = ui::ItemKind::Shape,
       .left = 90,
       .top = 0,
       .width = 40,
       .height = 40,
       .pen_width = 2,
       .brush_color = ui::clWhite},
      {.name = "Strip",
       .kind = ui::ItemKind::StaticText,
       .font = kBold,
       .caption = "x",
       .alignment = ui::TAlignment::taRightJustify,
       .align = ui::TAlign::alBottom,
       .color = ui::clWhite},
  };

  ui::TSpeedButton* a = nullptr;
  ui::TSpeedButton* b = nullptr;
  ui::TSpeedButton* plain = nullptr;
  ui::TStaticText* note = nullptr;
  std::vector<bool> seen_down;
  int plain_clicks = 0;
};

class DemoFormTest : public ::testing::Test {
 protected:
  DemoFormTest() : app(MakeScreen()) {
    form = &app.CreateForm<DemoForm>();
    std::string error;
    EXPECT_TRUE(app.Show(error)) << error;
  }
  std::unique_ptr<ui::HeadlessBackend> MakeScreen() {
    auto s = std::make_unique<ui::HeadlessBackend>();
    screen = s.get();
    return s;
  }
  void Mouse(ui::InputEvent::Kind kind, int x, int y,
             ui::MouseButton button = ui::MouseButton::Left, int clicks = 1) {
    ui::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y + form->MenuBarHeight();
    e.button = button;
    e.clicks = clicks;
    app.Dispatch(e);
  }
  void Click(int x, int y, ui::MouseButton button = ui::MouseButton::Left) {
    Mouse(ui::InputEvent::Kind::MouseDown, x, y, button);
    Mouse(ui::InputEvent::Kind::MouseUp, x, y, button);
  }
  ui::Pixel At(int x, int y) const { return screen->ScreenAt(x, y + form->MenuBarHeight()); }

  ui::HeadlessBackend* screen = nullptr;
  ui::TApplication app;
  DemoForm* form = nullptr;
};

TEST_F(DemoFormTest, ToggleFlipsBeforeItsHandlerAndGroupsAreIndependent) {
  Click(20, 20);
  Click(20, 60);
  EXPECT_TRUE(form->a->Down());
  EXPECT_TRUE(form->b->Down());  // another group: A stays down
  Click(20, 20);
  EXPECT_FALSE(form->a->Down());
  EXPECT_TRUE(form->b->Down());
  EXPECT_EQ(form->seen_down, (std::vector<bool>{true, false}));
  // A button without a group never latches but still clicks.
  Click(60, 60);
  EXPECT_FALSE(form->plain->Down());
  EXPECT_EQ(form->plain_clicks, 1);
}

TEST_F(DemoFormTest, SameGroupWithoutAllowAllUpIsExclusive) {
  form->a->SetGroupIndex(7);
  form->b->SetGroupIndex(7);
  form->a->SetAllowAllUp(false);
  form->b->SetAllowAllUp(false);
  Click(20, 20);
  Click(20, 60);
  EXPECT_FALSE(form->a->Down());
  EXPECT_TRUE(form->b->Down());
  Click(20, 60);  // the last one down cannot be let up
  EXPECT_TRUE(form->b->Down());
}

TEST_F(DemoFormTest, PressCapturesAndOnlyAReleaseInsideClicks) {
  Mouse(ui::InputEvent::Kind::MouseDown, 20, 20);
  Mouse(ui::InputEvent::Kind::MouseMove, 150, 100);
  Mouse(ui::InputEvent::Kind::MouseUp, 20, 60);  // over B: B must not click
  EXPECT_FALSE(form->a->Down());
  EXPECT_FALSE(form->b->Down());
  EXPECT_TRUE(form->seen_down.empty());
  // Right and middle buttons do nothing; a double click is two clicks.
  Click(20, 20, ui::MouseButton::Right);
  Click(20, 20, ui::MouseButton::Middle);
  EXPECT_TRUE(form->seen_down.empty());
  Mouse(ui::InputEvent::Kind::MouseDown, 20, 20);
  Mouse(ui::InputEvent::Kind::MouseUp, 20, 20);
  Mouse(ui::InputEvent::Kind::MouseDown, 20, 20, ui::MouseButton::Left, 2);
  Mouse(ui::InputEvent::Kind::MouseUp, 20, 20);
  EXPECT_EQ(form->seen_down, (std::vector<bool>{true, false}));
}

TEST_F(DemoFormTest, WritingACaptionRepaintsOnlyThatControlBeforeTheNextInput) {
  const long long before = screen->PresentedPixels();
  form->note->SetCaption("1");
  form->note->SetFontColor(ui::clRed);
  ui::InputEvent move;  // any input: the invalid area is painted first
  move.kind = ui::InputEvent::Kind::MouseMove;
  app.Dispatch(move);
  const long long painted = screen->PresentedPixels() - before;
  EXPECT_EQ(painted, form->note->Width() * form->note->Height());
  int red = 0;
  for (int y = form->note->Top(); y < form->note->Top() + form->note->Height(); ++y) {
    for (int x = form->note->Left(); x < form->note->Left() + form->note->Width(); ++x) {
      if (ui::PixelR(At(x, y)) > 150 && ui::PixelB(At(x, y)) < 100) ++red;
    }
  }
  EXPECT_GT(red, 5);
}

// Every visible property: writing the value it has repaints nothing, and a
// new value repaints exactly the area it shows in.
TEST_F(DemoFormTest, EveryVisibleSetterRepaintsOnlyWhatItChanges) {
  auto& cover = *form->Find<ui::TShape>("Cover");
  ui::TMenuItem& top = *form->Menu()->Find("Top");
  const ui::TRect note = form->note->BoundsRect();
  const ui::TRect bar{0, -form->MenuBarHeight(), form->ClientWidth(), 0};
  const ui::TRect all{0, -form->MenuBarHeight(), form->ClientWidth(), form->ClientHeight()};
  struct Case {
    const char* what;
    std::function<void()> same, changed;
    ui::TRect area;
  };
  const Case cases[] = {
      {"font colour", [&] { form->note->SetFontColor(ui::clBlue); },
       [&] { form->note->SetFontColor(ui::clRed); }, note},
      {"static text colour", [&] { form->note->SetColor(ui::clBtnFace); },
       [&] { form->note->SetColor(ui::clWhite); }, note},
      {"border", [&] { form->note->SetBorderStyle(ui::TStaticBorderStyle::sbsSunken); },
       [&] { form->note->SetBorderStyle(ui::TStaticBorderStyle::sbsNone); }, note},
      {"alignment", [&] { form->note->SetAlignment(ui::TAlignment::taCenter); },
       [&] { form->note->SetAlignment(ui::TAlignment::taLeftJustify); }, note},
      {"font", [&] { form->note->SetFont(form->note->Font()); },
       [&] {
         ui::TFont font = form->note->Font();
         font.Italic = true;
         form->note->SetFont(font);
       },
       form->note->BoundsRect()},
      {"pen",
       [&] {
         cover.SetPen({ui::clBlack, 2});
       },
       [&] {
         cover.SetPen({ui::clRed, 2});
       },
       cover.BoundsRect()},
      {"brush", [&] { cover.SetBrush({ui::clWhite}); }, [&] { cover.SetBrush({ui::clNavy}); },
       cover.BoundsRect()},
      {"menu caption", [&] { top.SetCaption("Файл"); }, [&] { top.SetCaption("Файл "); }, bar},
      {"form colour", [&] { form->SetColor(ui::clBtnFace); }, [&] { form->SetColor(ui::clWhite); },
       all},
  };
  auto painted_by = [&](const std::function<void()>& change) {
    const long long before = screen->PresentedPixels();
    change();
    ui::InputEvent move;  // any input: the invalid area is painted first
    move.kind = ui::InputEvent::Kind::MouseMove;
    app.Dispatch(move);
    return screen->PresentedPixels() - before;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(painted_by(c.same), 0);
    EXPECT_EQ(painted_by(c.changed), c.area.Width() * c.area.Height());
  }
}

TEST_F(DemoFormTest, StaticTextsLieAboveLaterDrawnItemsAndAlignToTheBottom) {
  // The sunken text's border shows although the shape was drawn after it.
  const ui::TRect note = form->note->BoundsRect();
  EXPECT_EQ(note.Width(), 13);
  EXPECT_EQ(note.Height(), 23);
  EXPECT_EQ(At(note.left, note.top + 5), ui::ColorToPixel(ui::clBtnShadow));
  EXPECT_EQ(At(note.left - 1, note.top + 5), ui::ColorToPixel(ui::clWhite));  // the shape's fill
  // The strip spans the width along the bottom; its text keeps right.
  const auto* strip = form->Find<ui::TStaticText>("Strip");
  EXPECT_EQ(strip->Left(), 0);
  EXPECT_EQ(strip->Width(), 200);
  EXPECT_EQ(strip->Top() + strip->Height(), 120);
  int leftmost_ink = 200;
  for (int y = strip->Top(); y < 120; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (ui::PixelB(At(x, y)) > 150 && ui::PixelR(At(x, y)) < 100)
        leftmost_ink = std::min(leftmost_ink, x);
    }
  }
  EXPECT_GT(leftmost_ink, 180);
}

TEST_F(DemoFormTest, MenuItemRunsItsHandler) {
  ui::InputEvent e;
  e.kind = ui::InputEvent::Kind::MouseDown;
  e.x = 18;
  e.y = 10;
  app.Dispatch(e);
  e.kind = ui::InputEvent::Kind::MouseUp;
  app.Dispatch(e);
  EXPECT_FALSE(form->Closed());
  e.kind = ui::InputEvent::Kind::MouseDown;
  e.x = 40;
  e.y = 30;
  app.Dispatch(e);
  e.kind = ui::InputEvent::Kind::MouseUp;
  app.Dispatch(e);
  EXPECT_TRUE(form->Closed());
}

}  // namespace

namespace {

TEST(Application, FirstFormIsTheMainOneAndLaterFormsStayAlive) {
  ui::TApplication app(std::make_unique<ui::HeadlessBackend>());
  DemoForm& first = app.CreateForm<DemoForm>();
  DemoForm& second = app.CreateForm<DemoForm>();
  EXPECT_EQ(app.MainForm(), &first);
  second.a->SetCaption("1");  // a dangling form would fault here under ASan
  EXPECT_EQ(second.a->Caption(), "1");
}

// A window opened ahead is used when the main form asks for that window;
// for another one Show fails with one line.
TEST(Application, WindowOpenedAheadServesOnlyItsOwnForm) {
  for (const bool same : {true, false}) {
    ui::TApplication app(std::make_unique<ui::HeadlessBackend>());
    DemoForm& form = app.CreateForm<DemoForm>();
    ui::WindowSpec ahead = app.SpecFor(form);
    if (!same) ahead.title = "another";
    app.OpenAhead(ahead);
    std::string error;
    EXPECT_EQ(app.Show(error), same);
    EXPECT_EQ(error.empty(), same) << error;
  }
}

}  // namespace
