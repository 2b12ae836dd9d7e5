#include "ui/menu_letters.h"

#include <array>

#include "ui/utf8.h"

namespace ui {
namespace {

// The first Latin letter of each Russian letter's transliteration, а to я
// (U+0430..U+044F); 0 for the signs that have none.
constexpr std::array<char32_t, 32> kLatinFor = {
    U'a', U'b', U'v', U'g', U'd', U'e', U'z', U'z', U'i', U'j', U'k', U'l', U'm', U'n', U'o', U'p',
    U'r', U's', U't', U'u', U'f', U'h', U'c', U'c', U's', U's', 0,    U'y', 0,    U'e', U'y', U'y',
};

char32_t LatinFor(char32_t lower) {
  if (lower >= U'\u0430' && lower <= U'\u044F') return kLatinFor[lower - U'\u0430'];
  if (lower == U'\u0451') return U'e';  // ё
  return 0;
}

}  // namespace

char32_t LowerLetter(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= U'\u0410' && c <= U'\u042F') return c + 0x20;  // А..Я
  if (c >= U'\u0400' && c <= U'\u040F') return c + 0x50;  // Ѐ..Џ, Ё among them
  return c;
}

bool CaptionAnswersTo(std::string_view caption_utf8, char32_t typed) {
  const std::u32string caption = DecodeUtf8(caption_utf8);
  if (caption.empty() || typed == 0) return false;
  const char32_t first = LowerLetter(caption.front());
  const char32_t key = LowerLetter(typed);
  return key == first || (key == LatinFor(first) && key != 0);
}

}  // namespace ui
