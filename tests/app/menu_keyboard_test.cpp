// The menu worked from the keyboard, as desktops work menus: F10 or a lone
// Alt selects "Файл", Down/Up/Enter open it, Alt with its letter opens it at
// once; a popup opened so highlights "Выход"; Enter chooses, Escape or a
// click elsewhere closes.  Every key goes through the dispatch path and the
// menu's state is read back from the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/lab_window.h"
#include "ui/color.h"
#include "ui/menu_letters.h"

namespace {

using testing_support::LabWindow;
using ui::Key;

// Name() uses these values as indexes into kNames, so a new state needs its text at the same
// position there.
enum class Shown { Closed, Selected, Open, ExitHighlighted };

// The tests compare these texts with EXPECT_STREQ instead of the enum values, so a failure prints
// the state in words.
const char* Name(Shown s) {
  static const char* const kNames[] = {"closed", "\"Файл\" selected", "open",
                                       "open, \"Выход\" highlighted"};
  return kNames[static_cast<int>(s)];
}

// What the menu shows, from two pixels of the surface: the top-left corner
// of the title "Файл" (raised when selected, sunken when open) and a spot
// of the "Выход" row left of its text.
Shown MenuShown(const LabWindow& w) {
  // The corner is judged first because the spot at (8, 30) belongs to the popup only while one is
  // open. A highlight corner means Selected and anything but shadow means Closed. Only a shadow
  // corner leads on to the second pixel, where clHighlight means ExitHighlighted and any other
  // colour means Open.
  const ui::Pixel corner = w.Screen().ScreenAt(0, 1);
  if (corner == ui::ColorToPixel(ui::clBtnHighlight)) return Shown::Selected;
  if (corner != ui::ColorToPixel(ui::clBtnShadow)) return Shown::Closed;
  return w.Screen().ScreenAt(8, 30) == ui::ColorToPixel(ui::clHighlight) ? Shown::ExitHighlighted
                                                                         : Shown::Open;
}

constexpr ui::KeyModifiers kAlt{.alt = true};

// Nothing comes between press and release, which is what makes the Alt a lone one. The menu reacts
// to the release, not to the press.
void AltTap(LabWindow& w) {
  w.KeyDown(Key::Alt);
  w.KeyUp(Key::Alt);
}

// Sends the events as a keyboard would, with Alt down before the letter and up after it. The
// closing release must not count as a lone Alt, or it would act on the menu the letter has just
// opened. The mods replace kAlt rather than add to it, so a caller that wants Shift or Ctrl as
// well must also pass alt.
void AltLetter(LabWindow& w, char32_t letter, ui::KeyModifiers mods = kAlt) {
  w.KeyDown(Key::Alt);
  w.KeyDown(Key::Character, mods, letter);
  w.KeyUp(Key::Alt);
}

// One row of a table-driven test: the name goes to SCOPED_TRACE to identify a failing row, and
// keys plays the input on a window made fresh for that row.
struct Way {
  const char* name;
  std::function<void(LabWindow&)> keys;
};

TEST(MenuKeyboard, EveryWayInOpensWithExitHighlightedAndEnterEndsTheProgram) {
  const Way ways[] = {
      {"F10, Down", [](LabWindow& w) { w.Key(Key::F10), w.Key(Key::Down); }},
      {"F10, Enter", [](LabWindow& w) { w.Key(Key::F10), w.Key(Key::Enter); }},
      {"F10, Up", [](LabWindow& w) { w.Key(Key::F10), w.Key(Key::Up); }},
      {"lone Alt, Down", [](LabWindow& w) { AltTap(w), w.Key(Key::Down); }},
      {"lone Alt, ф", [](LabWindow& w) { AltTap(w), w.KeyDown(Key::Character, {}, U'ф'); }},
      {"Alt+ф", [](LabWindow& w) { AltLetter(w, U'ф'); }},
      {"Alt+Ф", [](LabWindow& w) { AltLetter(w, U'Ф'); }},
      {"Alt+f", [](LabWindow& w) { AltLetter(w, U'f'); }},
      {"Alt+F (Shift held)",
       [](LabWindow& w) { AltLetter(w, U'F', {.shift = true, .alt = true}); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    LabWindow w;
    // D is set first, so the menu is opened and the program ended with the register away from its
    // starting state.
    w.Click(testing_support::kD);
    way.keys(w);
    EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::ExitHighlighted));
    EXPECT_FALSE(w.Form().Closed());
    // Enter closes the form only if "Выход" is really chosen, so this checks that the highlight
    // seen on the screen is also the menu's own state.
    w.Key(Key::Enter);
    EXPECT_TRUE(w.Form().Closed());
  }
}

TEST(MenuKeyboard, F10AndALoneAltSelectTheTitleOnlyAndToggle) {
  LabWindow w;
  // The whole screen is kept, not just the two pixels MenuShown reads, so anything left behind
  // elsewhere by selecting and deselecting the title is found too.
  const std::vector<ui::Pixel> initial = w.Screen().Screen();
  w.Key(Key::F10);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Selected));
  w.Key(Key::F10);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
  EXPECT_EQ(w.Screen().Screen(), initial);
  // Alt's auto-repeat while held is still one lone press.
  w.KeyDown(Key::Alt);
  // Further KeyDowns without a KeyUp stand for the auto-repeat. If each counted as a press, the
  // selection would toggle; instead the menu stays closed until the single release below selects
  // the title.
  w.KeyDown(Key::Alt);
  w.KeyDown(Key::Alt);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
  w.KeyUp(Key::Alt);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Selected));
  AltTap(w);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
  w.Key(Key::F10);
  w.Key(Key::Escape);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
  EXPECT_EQ(w.Screen().Screen(), initial);
}

TEST(MenuKeyboard, KeysThatAreNotTheMenusDoNothing) {
  const Way ways[] = {
      {"Alt with a click between",
       [](LabWindow& w) {
         // The click falls between Alt's press and release, so the release no longer ends a lone
         // press. It lands on bare form so that the screen can still be compared with the initial
         // one.
         w.KeyDown(Key::Alt);
         w.Click(400, 500);  // bare form
         w.KeyUp(Key::Alt);
       }},
      {"Alt with another key between",
       [](LabWindow& w) {
         w.KeyDown(Key::Alt);
         w.KeyDown(Key::Other, kAlt);
         w.KeyUp(Key::Alt);
       }},
      {"Shift+F10", [](LabWindow& w) { w.KeyDown(Key::F10, {.shift = true}); }},
      {"Ctrl+Alt+ф (AltGr typing)",
       [](LabWindow& w) { AltLetter(w, U'ф', {.ctrl = true, .alt = true}); }},
      {"Alt+a letter no title starts with", [](LabWindow& w) { AltLetter(w, U'x'); }},
      {"Alt+а (the Cyrillic letter on the F key)", [](LabWindow& w) { AltLetter(w, U'а'); }},
      {"ф alone", [](LabWindow& w) { w.KeyDown(Key::Character, {}, U'ф'); }},
      {"Down, Up, Escape on a closed menu (Enter is the focused button's)",
       [](LabWindow& w) {
         // Enter is left out of this list because with the menu closed it clicks the focused
         // button, which would change the screen and fail the comparison below.
         for (Key k : {Key::Down, Key::Up, Key::Escape, Key::Left, Key::Other}) w.Key(k);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    LabWindow w;
    const std::vector<ui::Pixel> initial = w.Screen().Screen();
    way.keys(w);
    EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
    // Comparing every pixel also shows that these keys clicked no button and brought up no focus
    // rectangle.
    EXPECT_EQ(w.Screen().Screen(), initial);
    EXPECT_FALSE(w.Form().Closed());
  }
}

TEST(MenuKeyboard, InsideThePopupKeysMoveChooseAndClose) {
  // Down and Up wrap round the one item: it stays highlighted.
  LabWindow w;
  // F10 only selects the title and the first Down opens the popup with "Выход" highlighted. The
  // second Down is the one that moves inside the popup, from the only item round to itself.
  w.Key(Key::F10);
  w.Key(Key::Down);
  w.Key(Key::Down);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::ExitHighlighted));
  w.Key(Key::Up);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::ExitHighlighted));
  w.KeyDown(Key::Character, {}, U'в');  // letters choose nothing in the popup
  EXPECT_FALSE(w.Form().Closed());

  // A window that has had no input supplies the picture to compare with. The vector is a copy, so
  // it outlives the temporary window.
  const std::vector<ui::Pixel> initial = LabWindow().Screen().Screen();
  const Way closers[] = {
      {"Escape", [](LabWindow& w) { w.Key(Key::Escape); }},
      {"F10", [](LabWindow& w) { w.Key(Key::F10); }},
      {"a lone Alt", AltTap},
      {"the keyboard going elsewhere",
       [](LabWindow& w) { w.Send({.kind = ui::InputEvent::Kind::Deactivate}); }},
      {"a click on D, which it does not click", [](LabWindow& w) { w.Click(testing_support::kD); }},
  };
  for (const Way& way : closers) {
    SCOPED_TRACE(way.name);
    LabWindow w;
    // Each closer starts from a popup opened by the keyboard, with its item highlighted. Matching
    // the untouched window afterwards also proves that the click on D was swallowed, since a D
    // that went down would look different.
    AltLetter(w, U'ф');
    way.keys(w);
    EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
    EXPECT_EQ(w.Screen().Screen(), initial);
    EXPECT_FALSE(w.Form().Closed());
  }
}

TEST(MenuKeyboard, AMouseOpenedPopupTakesKeysToo) {
  LabWindow w;
  w.ClickSurface(18, 10);  // "Файл"
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Open));
  // A popup opened by the mouse has no highlighted row, so Enter has nothing to choose. The popup
  // stays open, because the next Down highlights the item without the title being selected again.
  w.Key(Key::Enter);  // nothing highlighted: nothing chosen
  EXPECT_FALSE(w.Form().Closed());
  w.Key(Key::Down);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::ExitHighlighted));
  w.Key(Key::Enter);
  EXPECT_TRUE(w.Form().Closed());
}

TEST(MenuKeyboard, ASelectedTitleLetsGoOfAClickWhichGoesOn) {
  LabWindow w;
  w.Key(Key::F10);
  // With only the title selected, one click does two things: it drops the selection and still
  // presses D. With the popup open, the same click would only close the popup.
  w.Click(testing_support::kD);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
  EXPECT_TRUE(w.Form().J->Down());
  // A click on "Файл" itself opens it as a click does.
  w.Key(Key::F10);
  w.ClickSurface(18, 10);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Open));
}

TEST(MenuKeyboard, NoMenuKeyWorksWhileAButtonIsHeld) {
  LabWindow w;
  // The button stays held through all three attempts, so F10, Alt with its letter and a lone Alt
  // are each tried in the middle of a click.
  w.Press(testing_support::kD.x, testing_support::kD.y);
  w.Key(Key::F10);
  AltLetter(w, U'ф');
  AltTap(w);
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
  w.Release(testing_support::kD.x, testing_support::kD.y);
  // D goes down at the release, which shows that the refused keys did not cancel the click under
  // way. The menu is read once more afterwards in case a key had been kept back until then.
  EXPECT_TRUE(w.Form().J->Down()) << "the held press was lost";
  EXPECT_STREQ(Name(MenuShown(w)), Name(Shown::Closed));
}

TEST(MenuKeyboard, ATitleAnswersToItsFirstLetterOrItsLatinTransliteration) {
  struct Case {
    const char* caption;
    char32_t typed;
    bool answers;
  };
  // Case does not matter and the match goes by sound, not by key position: "Файл" takes ф and f
  // but not а, the letter on the same key as F. "Выход" takes v and not b, though its В looks like
  // a Latin B. A Latin caption does not answer to Cyrillic, so "Edit" refuses э. An empty caption
  // and a typed 0 match nothing.
  const Case cases[] = {
      {"Файл", U'ф', true},   {"Файл", U'Ф', true},  {"Файл", U'f', true},  {"Файл", U'F', true},
      {"Файл", U'а', false},  {"Файл", U'a', false}, {"Выход", U'в', true}, {"Выход", U'v', true},
      {"Выход", U'b', false}, {"Edit", U'e', true},  {"Edit", U'э', false}, {"Ёлка", U'ё', true},
      {"Ёлка", U'e', true},   {"Ъ", U'ъ', true},     {"", U'f', false},     {"Файл", 0, false},
  };
  for (const Case& c : cases) {
    // The typed character is printed as a hexadecimal code point, since look-alikes such as
    // Cyrillic а and Latin a could not be told apart in the message.
    EXPECT_EQ(ui::CaptionAnswersTo(c.caption, c.typed), c.answers)
        << c.caption << " / U+" << std::hex << static_cast<unsigned>(c.typed);
  }
}

}  // namespace
