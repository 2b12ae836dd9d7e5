// Where the font engine gets a face's file: the platform's own font lookup
// (fontconfig on Linux, GDI on Windows).  Both take the same family names
// and fall back the same way (font_families.h), and hand FreeType the whole
// file, so the same face renders the same pixels everywhere.
#pragma once

#include <memory>
#include <span>
#include <string>

namespace ui {

struct FontFile {
  // Names the file: its path, or the face's PostScript name where the
  // system hands out bytes rather than paths.  Empty when nothing was found.
  std::string file;
  int index = 0;  // the face's index within a collection
  bool real_bold = false;
  bool real_italic = false;
  // The face sets the family's texts to the widths the layout was measured
  // with (font_families.h: the family itself or its metric clone).
  bool designed_widths = false;
  // The file's whole content, owned by the source and kept for its
  // lifetime; empty when only `file` (a path) can open it.
  std::span<const unsigned char> bytes;
};

// A face the program carries itself for a family (as font_families.h
// substitutes it), the last fallback where the system lacks both the face
// and its metric clone: the texts then keep their designed widths.
struct CarriedFace {
  const char* family;
  bool bold, italic;
  const char* name;  // its PostScript name
  std::span<const unsigned char> bytes;
};

class FontSource {
 public:
  virtual ~FontSource() = default;
  // The face for a family (as font_families.h substitutes it) in the given
  // weight and slant, or the nearest the system has.
  virtual FontFile Find(const std::string& family, bool bold, bool italic) = 0;
  // Why Find found nothing for `what` (a family and its style), and what to
  // act on, for a refusal to start.
  virtual std::string NoFaceFor(const std::string& what) const = 0;
  // Lets go of the file pages read so far, for a time when no glyph is to
  // be rendered for a while; the bytes stay valid.
  virtual void GiveBackPages() {}
  // The lookups wanted for a while are done: lets go of what only a lookup
  // needs (fontconfig's configuration, rules and font lists), which the
  // next lookup loads again.  What was found stays valid.
  virtual void EndLookups() {}
};

// The platform's source, one for each font engine.
std::unique_ptr<FontSource> MakeSystemFontSource();

}  // namespace ui
