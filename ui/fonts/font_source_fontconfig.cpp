// Faces through fontconfig: its aliases map the platform's names to their
// metric-compatible clones ("Arial" to Liberation Sans); the file is mapped
// once for all the faces made from it.  The configuration is the source's
// own, not the process's current one, so that it can be let go once the
// start's lookups are done while any other library keeps its own.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "ui/fonts/font_families.h"
#include "ui/fonts/font_source.h"
#include "ui/fonts/mapped_file.h"
#include "ui/program_name.h"

namespace ui {
namespace {

// What could not be read is said once, in one line.
void Say(const std::string& what, const char* reason) {
  SayLine("%s: %s", what.c_str(), reason);
}

// Whether one of the matched face's family names is one that sets the
// family's texts to their designed widths.
bool MatchSetsDesignedWidths(const std::string& family, FcPattern* match) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (name != nullptr && SetsDesignedWidths(family, reinterpret_cast<const char*>(name))) {
      return true;
    }
  }
  return false;
}

class FontconfigSource : public FontSource {
 public:
  ~FontconfigSource() override { EndLookups(); }

  FontFile Find(const std::string& family, bool bold, bool italic) override {
    FontFile found;
    if (!Ready()) return found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (const char* nearest = NearestWidthFamily(family)) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(nearest));
    }
    // The nearest sans when the named face is missing.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    if (match != nullptr) {
      FcChar8* file = nullptr;
      int index = 0;
      int weight = FC_WEIGHT_REGULAR;
      int slant = FC_SLANT_ROMAN;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        found.file = reinterpret_cast<const char*>(file);
      }
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      found.index = index;
      found.real_bold = weight >= FC_WEIGHT_DEMIBOLD;
      found.real_italic = slant != FC_SLANT_ROMAN;
      found.designed_widths = MatchSetsDesignedWidths(family, match);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (!found.file.empty()) found.bytes = Bytes(found.file);
    return found;
  }

  std::string NoFaceFor(const std::string& what) const override {
    return "fontconfig finds no face for " + what + " (install fonts-liberation)";
  }

  void GiveBackPages() override {
    for (const auto& [path, file] : files_) file->GiveBackPages();
  }

  // Its rules and lists are a few hundred KiB of the process's own.
  void EndLookups() override {
    if (config_ != nullptr) FcConfigDestroy(config_);
    config_ = nullptr;
  }

 private:
  // Loading fontconfig's configuration is most of the start's reading: it
  // happens with the first lookup, on whichever thread makes it (the start
  // makes it on a thread of its own), and again with the first one after
  // EndLookups.  A configuration that cannot be loaded is said once.
  bool Ready() {
    if (config_ == nullptr && !failed_) {
      config_ = FcInitLoadConfigAndFonts();
      failed_ = config_ == nullptr;
      if (failed_) Say("cannot load the font configuration", "fontconfig failed");
    }
    return config_ != nullptr;
  }

  std::span<const unsigned char> Bytes(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) {
      it = files_.emplace(path, std::make_unique<MappedFile>(path)).first;
      if (const int error = it->second->OpenError()) {
        Say("cannot open font file " + path,
            (std::string(std::strerror(error)) + "; its texts stay blank").c_str());
      }
    }
    return it->second->Bytes();
  }

  FcConfig* config_ = nullptr;
  bool failed_ = false;
  std::map<std::string, std::unique_ptr<MappedFile>> files_;
};

}  // namespace

std::unique_ptr<FontSource> MakeSystemFontSource() {
  return std::make_unique<FontconfigSource>();
}

}  // namespace ui
