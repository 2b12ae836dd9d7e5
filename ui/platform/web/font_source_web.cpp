// The fonts of a browser page: a page cannot read the system's font files,
// so it has none but the faces the program carries (app/carried_fonts),
// which the font engine takes where the source finds nothing.
#include "ui/fonts/font_source.h"

namespace ui {
namespace {

class WebFontSource final : public FontSource {
 public:
  FontFile Find(const std::string&, bool, bool) override { return {}; }
  std::string NoFaceFor(const std::string& what) const override {
    return "the page carries no face for " + what;
  }
};

}  // namespace

std::unique_ptr<FontSource> MakeSystemFontSource() {
  return std::make_unique<WebFontSource>();
}

}  // namespace ui
