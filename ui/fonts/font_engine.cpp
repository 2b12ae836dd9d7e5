/*
 * Turns a font description and text into cached glyph bitmaps and pixel extents. A request passes
 * from the font's family and style to a resolved file, then to one face per file, index, pixel
 * size and synthesised style, which renders glyphs through FreeType as they are first asked for.
 * Both lookups and glyphs are kept, failures included, so measuring text also prepares it for
 * drawing. FreeType's faces may be closed in between and reopen themselves, while the library
 * handle, file bytes and glyph memory must outlive them.
 */
#include "ui/fonts/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstring>

#include "ui/fonts/font_families.h"
#include "ui/utf8.h"

namespace ui {
namespace {

FT_Face AsFace(void* p) {
  return static_cast<FT_Face>(p);
}

}  // namespace

// Opens the face at once, because the ascent and descent are read here and then stay available
// after Close. `bytes` is kept as a view, not copied.
SizedFace::SizedFace(void* ft_library, const std::string& file, int index, int pixels,
                     bool embolden, bool slant, std::span<const unsigned char> bytes,
                     GlyphMemory* glyph_memory)
    : ft_library_(ft_library),
      file_(file),
      index_(index),
      pixels_(pixels),
      bytes_(bytes),
      embolden_(embolden),
      slant_(slant),
      glyphs_(Glyphs::allocator_type(glyph_memory)) {
  if (FT_Face face = AsFace(Open())) {
    opened_ = true;
    ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
    // FreeType counts in 1/64 pixel and gives the descender as negative: -192 becomes a descent of
    // 3.
    descent_ = static_cast<int>((-face->size->metrics.descender) >> 6);
  }
}

void* SizedFace::Open() {
  // An open face is returned as it is, so callers may ask before every glyph.
  if (face_ != nullptr || ft_library_ == nullptr || file_.empty() || pixels_ <= 0) return face_;
  auto* library = static_cast<FT_Library>(ft_library_);
  FT_Face face = nullptr;
  const FT_Error opened =
      bytes_.empty() ? FT_New_Face(library, file_.c_str(), index_, &face)
                     : FT_New_Memory_Face(library, bytes_.data(),
                                          static_cast<FT_Long>(bytes_.size()), index_, &face);
  if (opened != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels_)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  face_ = face;
  return face_;
}

void SizedFace::Close() {
  if (face_ != nullptr) FT_Done_Face(AsFace(face_));
  // Clearing the pointer lets Close run again, as the destructor does after Rest, and tells Open
  // to load the face anew.
  face_ = nullptr;
}

SizedFace::~SizedFace() {
  Close();
}

const Glyph& SizedFace::GlyphFor(char32_t code) {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return it->second;
  // The bitmap draws on the same glyph memory as the map. If loading fails below, this blank glyph
  // with advance 0 is cached and not tried again.
  Glyph glyph{.coverage = decltype(Glyph::coverage)(glyphs_.get_allocator())};
  if (opened_ && Open() != nullptr) {
    FT_Face face = AsFace(face_);
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Outlines only: a face's bitmap strikes (Tahoma carries 1-bit ones at
    // 8-16 px) would come out in another look than every other size.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) == 0) {
      FT_GlyphSlot slot = face->glyph;
      if (slant_) FT_GlyphSlot_Oblique(slot);
      if (embolden_) FT_GlyphSlot_Embolden(slot);
      // Rounds to the nearest pixel: 480/64 (7.5) gives 8. Taken after the synthetic styles, since
      // emboldening can change the advance, and before rendering, so that a failed render still
      // moves the pen.
      glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
          slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& bm = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bm.width);
        glyph.height = static_cast<int>(bm.rows);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y) {
          // FreeType's rows lie `pitch` bytes apart and may be padded; `coverage` packs them at
          // exactly `width`.
          const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
          std::memcpy(&glyph.coverage[static_cast<std::size_t>(y) * glyph.width], row,
                      static_cast<std::size_t>(glyph.width));
        }
      }
    }
  }
  // Map nodes do not move on a rehash, so returned references survive later insertions.
  return glyphs_.emplace(code, std::move(glyph)).first->second;
}

int SizedFace::TextWidth(std::u32string_view text) {
  int width = 0;
  for (char32_t c : text) width += GlyphFor(c).advance;
  return width;
}

FontEngine::FontEngine() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) {
    // The classic TrueType interpreter hints advances as the platform's own
    // text output does; the newer one keeps outline widths, and 12 px lines
    // come out up to 12 px longer than the sheet was laid out for.
    FT_UInt classic = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(lib, "truetype", "interpreter-version", &classic);
    ft_library_ = lib;
  }
  source_ = MakeSystemFontSource();
}

FontEngine::~FontEngine() {
  // Faces go before the library, which would otherwise free them first and leave their destructors
  // with dangling handles.
  faces_.clear();
  if (ft_library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(ft_library_));
}

const FontFile& FontEngine::Resolve(const std::string& family, bool bold, bool italic) {
  // Keyed by the family looked up, so names that stand for the same face
  // are matched once.
  const std::string looked_up = SubstituteFamily(family);
  const auto key = std::make_tuple(looked_up, bold, italic);
  auto it = resolved_.find(key);
  if (it != resolved_.end()) return it->second;
  FontFile found = source_->Find(looked_up, bold, italic);
  // A carried face also replaces a fallback the system did find, if that has other widths, but
  // only on an exact match of family, weight and slant.
  if (!found.designed_widths) {
    for (const CarriedFace& face : carried_) {
      if (looked_up == face.family && bold == face.bold && italic == face.italic) {
        found = FontFile{.file = std::string(face.name) + " (carried)",
                         .real_bold = face.bold,
                         .real_italic = face.italic,
                         .designed_widths = true,
                         .bytes = face.bytes};
      }
    }
  }
  return resolved_.emplace(key, std::move(found)).first->second;
}

std::string FontEngine::MissingFaces() const {
  for (const auto& [key, found] : resolved_) {
    if (!found.file.empty()) continue;
    const auto& [family, bold, italic] = key;
    return source_->NoFaceFor("\"" + family + "\"" + (bold ? " bold" : "") +
                              (italic ? " italic" : ""));
  }
  return {};
}

SizedFace& FontEngine::Face(const TFont& font, double scale) {
  // Halves round away from zero: height 11 at scale 1.5 is 16.5, so 17 pixels.
  const int pixels = static_cast<int>(std::lround(font.Height * scale));
  const FontFile& r = Resolve(font.Name, font.Bold, font.Italic);
  const bool embolden = font.Bold && !r.real_bold;
  const bool slant = font.Italic && !r.real_italic;
  // Keyed by the resolved file, so "MS Sans Serif" and "Arial" share one face and its glyphs.
  const auto key = std::make_tuple(r.file, r.index, pixels, embolden, slant);
  auto it = faces_.find(key);
  if (it == faces_.end()) {
    it = faces_
             .emplace(key, std::make_unique<SizedFace>(ft_library_, r.file, r.index, pixels,
                                                       embolden, slant, r.bytes, &glyph_memory_))
             .first;
  }
  return *it->second;
}

void FontEngine::Rest() {
  for (auto& [key, face] : faces_) face->Close();
  source_->GiveBackPages();
}

TSize FontEngine::TextExtent(const TFont& font, std::string_view utf8, double scale) {
  SizedFace& face = Face(font, scale);
  // Height comes from the face alone, so empty text has width 0 but full line height.
  return {face.TextWidth(DecodeUtf8(utf8)), face.Ascent() + face.Descent()};
}

}  // namespace ui
