#include "ui/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ui/utf8.h"

namespace ui {
namespace {

// Faces the platform ships that fontconfig does not alias itself.  The
// classic dialog face is nearest to the metric-compatible sans.
const char* SubstituteFamily(const std::string& family) {
  if (family == "MS Sans Serif" || family == "Microsoft Sans Serif") return "Arial";
  return family.c_str();
}

// Where neither a face nor its metric-compatible clone is installed: the
// common free face nearest in width.  Plain DejaVu Sans sets the sheet's
// lines 14-21 % wider than Arial, too wide for the window; its condensed
// cut 3-9 %.
const char* NearestWidthFamily(const std::string& family) {
  if (family == "Arial" || family == "Arial Narrow") return "DejaVu Sans Condensed";
  return nullptr;
}

// Text that cannot be drawn is said once, in one line: the window still
// opens, and the line tells what is missing.
void SayMissing(const std::string& what, const char* reason) {
  std::fprintf(stderr, "%s: %s: %s; its texts stay blank\n", program_invocation_short_name,
               what.c_str(), reason);
}

FT_Face AsFace(void* p) {
  return static_cast<FT_Face>(p);
}

}  // namespace

SizedFace::SizedFace(void* ft_library, const std::string& file, int index, int pixels,
                     bool embolden, bool slant, std::span<const unsigned char> bytes)
    : file_(file), embolden_(embolden), slant_(slant) {
  if (ft_library == nullptr || file.empty() || pixels <= 0) return;
  auto* library = static_cast<FT_Library>(ft_library);
  FT_Face face = nullptr;
  const FT_Error opened =
      bytes.empty() ? FT_New_Face(library, file.c_str(), index, &face)
                    : FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()),
                                         index, &face);
  if (opened != 0) return;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    FT_Done_Face(face);
    return;
  }
  face_ = face;
  ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
  descent_ = static_cast<int>((-face->size->metrics.descender) >> 6);
}

SizedFace::~SizedFace() {
  if (face_ != nullptr) FT_Done_Face(AsFace(face_));
}

const Glyph& SizedFace::GlyphFor(char32_t code) {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return it->second;
  Glyph glyph;
  if (face_ != nullptr) {
    FT_Face face = AsFace(face_);
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
      FT_GlyphSlot slot = face->glyph;
      if (slant_) FT_GlyphSlot_Oblique(slot);
      if (embolden_) FT_GlyphSlot_Embolden(slot);
      glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bm.width);
        glyph.height = static_cast<int>(bm.rows);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y) {
          const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
          std::memcpy(&glyph.coverage[static_cast<std::size_t>(y) * glyph.width], row,
                      static_cast<std::size_t>(glyph.width));
        }
      }
    }
  }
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
}

bool FontEngine::FontconfigReady() {
  // Loading fontconfig's configuration is most of the start's reading;
  // it happens with the first lookup, on whichever thread makes it.
  if (!fontconfig_tried_) {
    fontconfig_tried_ = true;
    fontconfig_ok_ = FcInit() == FcTrue;
    if (!fontconfig_ok_) SayMissing("cannot load the font configuration", "fontconfig failed");
  }
  return fontconfig_ok_;
}

// A font file mapped read-only; the pages are the page cache's, shared.
struct FontEngine::MappedFile {
  explicit MappedFile(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      SayMissing("cannot open font file " + file, std::strerror(errno));
      return;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        base = p;
        size = static_cast<std::size_t>(st.st_size);
      }
    }
    close(fd);
  }
  ~MappedFile() {
    if (base != nullptr) munmap(base, size);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  void* base = nullptr;
  std::size_t size = 0;
};

std::span<const unsigned char> FontEngine::FileBytes(const std::string& file) {
  auto it = files_.find(file);
  if (it == files_.end()) it = files_.emplace(file, std::make_unique<MappedFile>(file)).first;
  const MappedFile& mapped = *it->second;
  return {static_cast<const unsigned char*>(mapped.base), mapped.size};
}

FontEngine::~FontEngine() {
  faces_.clear();
  if (ft_library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(ft_library_));
}

const FontEngine::Resolved& FontEngine::Resolve(const std::string& family, bool bold, bool italic) {
  // Keyed by the family asked of fontconfig, so names that stand for the
  // same face are matched once.
  const auto key = std::make_tuple(std::string(SubstituteFamily(family)), bold, italic);
  auto it = resolved_.find(key);
  if (it != resolved_.end()) return it->second;
  Resolved r;
  if (FontconfigReady()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(SubstituteFamily(family)));
    if (const char* nearest = NearestWidthFamily(SubstituteFamily(family))) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(nearest));
    }
    // The nearest sans when the named face is missing.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
      FcChar8* file = nullptr;
      int index = 0;
      int weight = FC_WEIGHT_REGULAR;
      int slant = FC_SLANT_ROMAN;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        r.file = reinterpret_cast<const char*>(file);
      }
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      r.index = index;
      r.real_bold = weight >= FC_WEIGHT_DEMIBOLD;
      r.real_italic = slant != FC_SLANT_ROMAN;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (r.file.empty()) {
      SayMissing("no font found for \"" + std::get<0>(key) + "\"" + (bold ? " bold" : "") +
                     (italic ? " italic" : ""),
                 "fontconfig knows no face for it");
    }
  }
  return resolved_.emplace(key, std::move(r)).first->second;
}

SizedFace& FontEngine::Face(const TFont& font, double scale) {
  const int pixels = static_cast<int>(std::lround(font.Height * scale));
  const Resolved& r = Resolve(font.Name, font.Bold, font.Italic);
  const bool embolden = font.Bold && !r.real_bold;
  const bool slant = font.Italic && !r.real_italic;
  const auto key = std::make_tuple(r.file, r.index, pixels, embolden, slant);
  auto it = faces_.find(key);
  if (it == faces_.end()) {
    it = faces_
             .emplace(key,
                      std::make_unique<SizedFace>(
                          ft_library_, r.file, r.index, pixels, embolden, slant,
                          r.file.empty() ? std::span<const unsigned char>{} : FileBytes(r.file)))
             .first;
  }
  return *it->second;
}

TSize FontEngine::TextExtent(const TFont& font, std::string_view utf8, double scale) {
  SizedFace& face = Face(font, scale);
  return {face.TextWidth(DecodeUtf8(utf8)), face.Ascent() + face.Descent()};
}

}  // namespace ui
