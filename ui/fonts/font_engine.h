// Finds faces through the platform's font source and rasterises hinted,
// antialiased glyphs through FreeType.  Faces are opened once per file and size; glyphs are
// cached.  Text width is the sum of the hinted advances and text height the
// hinted ascender plus descender, as the platform's text output measures.
// One thread at a time uses an engine: the start fills it on a thread of
// its own, then hands it to the GUI thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "ui/font.h"
#include "ui/fonts/font_source.h"
#include "ui/fonts/glyph_memory.h"
#include "ui/geometry.h"

namespace ui {

struct Glyph {
  int left = 0;  // from the pen position to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int advance = 0;  // hinted, whole pixels
  // width * height, 0..255
  std::vector<std::uint8_t, GlyphAllocator<std::uint8_t>> coverage;
};

// One face at one pixel size.  A face that could not be found or opened is
// "empty": it measures nothing and draws nothing, so text never fails.  Its
// glyphs are kept once rendered; FreeType's face can be let go meanwhile
// (its tables and hinting state), and is opened again for the next glyph
// not yet rendered.
class SizedFace {
 public:
  // `bytes`, when given, is the file's content, kept alive by the caller:
  // faces of one file at several sizes then share one copy of it.  The
  // glyphs are kept in `glyph_memory`, which outlives the face.
  SizedFace(void* ft_library, const std::string& file, int index, int pixels, bool embolden,
            bool slant, std::span<const unsigned char> bytes = {},
            GlyphMemory* glyph_memory = nullptr);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  bool Empty() const { return !opened_; }
  // Lets go of FreeType's face; the glyphs rendered so far stay.
  void Close();
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  const std::string& File() const { return file_; }
  const Glyph& GlyphFor(char32_t code);
  int TextWidth(std::u32string_view text);

 private:
  // FreeType's face at this size, or nullptr (`face_` stays so).
  void* Open();

  void* ft_library_;
  void* face_ = nullptr;  // FT_Face, while open
  bool opened_ = false;   // it opened once: it can be opened again
  std::string file_;
  int index_;
  int pixels_;
  std::span<const unsigned char> bytes_;
  int ascent_ = 0;
  int descent_ = 0;
  bool embolden_ = false;
  bool slant_ = false;
  using Glyphs = std::unordered_map<char32_t, Glyph, std::hash<char32_t>, std::equal_to<char32_t>,
                                    GlyphAllocator<std::pair<const char32_t, Glyph>>>;
  Glyphs glyphs_;
};

class FontEngine {
 public:
  FontEngine();
  ~FontEngine();
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;

  // The face for a font at an em height of round(font.Height * scale) pixels.
  SizedFace& Face(const TFont& font, double scale = 1.0);
  // Extent of one line of UTF-8 text in pixels at the given scale.
  TSize TextExtent(const TFont& font, std::string_view utf8, double scale = 1.0);
  // What a family name, weight and slant resolve to: the face's file (""
  // if none), its index there, and whether the face itself is bold or
  // italic (otherwise the style is synthesised).
  using Resolved = FontFile;
  const Resolved& Resolve(const std::string& family, bool bold, bool italic);
  // The faces the program carries: each takes the place of the system's
  // where the system lacks the face and its metric clone.  Given before
  // the first lookup; the bytes outlive the engine.
  void Carry(std::span<const CarriedFace> faces) { carried_ = faces; }
  // Why a family resolved so far has no face at all, what to act on; empty
  // when every one has a face.
  std::string MissingFaces() const;
  // Once the glyphs wanted for a while are rendered and kept: lets go of
  // FreeType's faces and the font files' pages (a glyph rendered later
  // opens its face and reads them again).
  void Rest();
  // Once every face wanted for a while is resolved: lets go of what only
  // looking up another needs (a later lookup loads it again).
  void EndLookups() { source_->EndLookups(); }

 private:
  void* ft_library_ = nullptr;          // FT_Library
  std::unique_ptr<FontSource> source_;  // owns the files' bytes: outlives faces_
  GlyphMemory glyph_memory_;            // every face's glyphs: outlives faces_
  std::span<const CarriedFace> carried_;
  std::map<std::tuple<std::string, bool, bool>, FontFile> resolved_;
  std::map<std::tuple<std::string, int, int, bool, bool>, std::unique_ptr<SizedFace>> faces_;
};

}  // namespace ui
