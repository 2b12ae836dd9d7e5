// The main window as one description: its settings, its menu, and every
// item in the order the window creates them (and drawn items paint over one
// another).  The order names each record of the panel, the sheet and the
// menu exactly once, or the build stops.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "panel/panel_items.h"
#include "sheet/sheet_items.h"
#include "ui/layout.h"

namespace app {

// The one source for the window's settings, read twice: MainWindowSpec asks the desktop for the
// frame with it before the form exists, and TForm1's constructor applies it to the form. A value
// changed here therefore changes both. The height is the client area's alone, 546; MainWindowSpec
// adds the menu bar's height on top of it.
inline constexpr ui::FormSpec kForm1{
    .caption = "Лабораторная работа (сдвигающий регистр)",
    .position = {327, 174},
    .border_style = ui::TFormBorderStyle::bsSingle,
    .border_icons = {.biSystemMenu = true, .biMinimize = true, .biMaximize = false},
    .color = ui::clBtnFace,
    .font = {},  // "MS Sans Serif", 11 px, clWindowText
    .client_width = 792,
    .client_height = 546,
};

// Stands before kN1, which takes its address. The form finds the entry in the finished menu by
// this name and sets its OnClick to close the window, so the name has to stay the one that the
// form looks for.
inline constexpr ui::MenuItemSpec kN2{.name = "N2", .caption = "Выход"};
// The popup is given as a pointer and a count, and kN2 alone serves as an array of one. For a
// second entry, put both in a constant array, point items at its first element and set count to 2;
// raising the count alone would read past kN2.
inline constexpr ui::MenuItemSpec kN1{.name = "N1", .caption = "Файл", .items = &kN2, .count = 1};
// The top level of the menu bar. It holds a copy of kN1, whose pointer still leads to kN2, so both
// levels are reached from here. StartAhead walks them the same way, measuring a caption and then
// its popup.
inline constexpr std::array kMenuBar = {kN1};
// A table of a single record, so that the menu can be listed, ordered and created in the same way
// as the panel's and the sheet's items. Code that goes through all items tells it apart by its
// kind, as StartAhead does to measure the captions inside it.
inline constexpr std::array kMenus = {
    ui::ItemSpec{.name = "MainMenu1", .kind = ui::ItemKind::MainMenu, .menu = kMenuBar},
};
// Has to be a constant, as the form's constructor passes it as a template argument to fetch the
// created menu.
inline constexpr auto kMainMenu1 = ui::HandleTo<ui::TMainMenu>(kMenus, "MainMenu1");

// Every record of the window, table by table.
inline constexpr std::array<std::span<const ui::ItemSpec>, 3> kTables = {panel::kItems,
                                                                         sheet::kItems, kMenus};

// The 53 items by name, in creation order.
inline constexpr std::array<std::string_view, 53> kCreationNames = {"Shape1",
                                                                    "SpeedButton1",
                                                                    "K",
                                                                    "Label1",
                                                                    "K1",
                                                                    "J1",
                                                                    "J",
                                                                    "Shape2",
                                                                    "Shape3",
                                                                    "Shape7",
                                                                    "Shape8",
                                                                    "Shape9",
                                                                    "Q01",
                                                                    "Label9",
                                                                    "Label2",
                                                                    "Shape5",
                                                                    "Label3",
                                                                    "Shape6",
                                                                    "Label4",
                                                                    "Shape4",
                                                                    "Label5",
                                                                    "Shape10",
                                                                    "Label6",
                                                                    "Shape11",
                                                                    "Label7",
                                                                    "Shape12",
                                                                    "Label8",
                                                                    "Shape13",
                                                                    "Image1",
                                                                    "Image2",
                                                                    "Q1",
                                                                    "Q2",
                                                                    "StaticText5",
                                                                    "Q3",
                                                                    "Q4",
                                                                    "Q5",
                                                                    "Q6",
                                                                    "Q7",
                                                                    "Q8",
                                                                    "StaticText1",
                                                                    "StaticText2",
                                                                    "StaticText3",
                                                                    "StaticText4",
                                                                    "StaticText7",
                                                                    "StaticText11",
                                                                    "StaticText12",
                                                                    "StaticText13",
                                                                    "StaticText16",
                                                                    "StaticText14",
                                                                    "StaticText15",
                                                                    "StaticText17",
                                                                    "StaticText6",
                                                                    "MainMenu1"};

// Turns the names into the records they stand for, so that walking the order yields item
// descriptions. The form's constructor, StartAhead's reading and the check of the accessible
// records all use it. To add an item, put its record in one of the three tables, its name in
// kCreationNames at the place where it should paint, and raise 53 both there and here. A name
// further down paints over those before it: Shape1, at index 0, lies beneath the other drawn
// items.
inline constexpr ui::CreationOrder<53> kCreationOrder =
    ui::OrderOf(kCreationNames, panel::kItems, sheet::kItems, kMenus);

}  // namespace app
