/*
 * Hands out a fixed list of item names as a view of constant data, which stays valid for the whole
 * run.
 */
#include "app/creation_order.h"

#include <array>

namespace app {
namespace {

// Same names in the same order as kCreationNames in window_layout.h, so change both together. With
// fewer names than 53 the rest would silently be empty.
constexpr std::array<std::string_view, 53> kOrder = {
    "Shape1",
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
    "MainMenu1",
};

}  // namespace

std::span<const std::string_view> CreationOrder() {
  return kOrder;
}

}  // namespace app
