// Faces through GDI: the system is asked for the face by name, and hands
// back the whole font file (GetFontData), which FreeType renders exactly
// as on Linux.  GDI quietly substitutes a face it lacks, so the face it
// chose is compared with the one asked for (GetTextFaceW) before the next
// candidate is tried.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/fonts/font_families.h"
#include "ui/fonts/font_source.h"
#include "ui/fonts/sfnt_face.h"

namespace ui {
namespace {

std::wstring Wide(const std::string& utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// The bytes of a table of the selected font (0 = from the start of its
// file, or of its face in a collection), empty when GDI has none.
std::vector<unsigned char> FontData(HDC dc, DWORD table) {
  const DWORD size = GetFontData(dc, table, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return {};
  std::vector<unsigned char> data(size);
  if (GetFontData(dc, table, 0, data.data(), size) != size) return {};
  return data;
}

constexpr DWORD kCollectionTag = 0x66637474;  // 'ttcf', as GDI's little-endian DWORD

class GdiSource : public FontSource {
 public:
  // The device context is made by the first search, on the thread that
  // reads the fonts (the display driver is loaded by then: the desktop's
  // rules ask for the desktop window before that thread runs).
  GdiSource() = default;
  ~GdiSource() override {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  GdiSource(const GdiSource&) = delete;
  GdiSource& operator=(const GdiSource&) = delete;

  FontFile Find(const std::string& family, bool bold, bool italic) override {
    FontFile found;
    if (dc_ == nullptr) dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) return found;
    for (const char* name : {family.c_str(), MetricClone(family)}) {
      if (name != nullptr && Select(name, bold, italic, true, found)) {
        found.designed_widths = true;
        return found;
      }
    }
    if (const char* nearest = NearestWidthFamily(family)) {
      if (Select(nearest, bold, italic, true, found)) return found;
    }
    // None of them is installed: whatever the system puts in their place.
    Select(family, bold, italic, false, found);
    return found;
  }

  std::string NoFaceFor(const std::string& what) const override {
    return "Windows has no TrueType face for " + what;
  }

 private:
  bool Select(const std::string& family, bool bold, bool italic, bool exact, FontFile& out) {
    const std::wstring name = Wide(family);
    if (name.empty() || name.size() >= LF_FACESIZE) return false;
    LOGFONTW lf{};
    lf.lfHeight = -32;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;  // outline faces only: FreeType renders them
    name.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    if (font == nullptr) return false;
    HGDIOBJ previous = SelectObject(dc_, font);
    bool ok = false;
    wchar_t chosen[LF_FACESIZE] = {};
    if (GetTextFaceW(dc_, LF_FACESIZE, chosen) > 0 &&
        (!exact || _wcsicmp(chosen, lf.lfFaceName) == 0)) {
      ok = Take(out);
    }
    SelectObject(dc_, previous);
    DeleteObject(font);
    return ok;
  }

  // The selected font's whole file, kept once per face.
  bool Take(FontFile& out) {
    std::vector<unsigned char> file = FontData(dc_, kCollectionTag);
    int index = 0;
    if (file.empty()) {
      file = FontData(dc_, 0);
    } else {
      index = CollectionIndex(file, FontData(dc_, 0));
      if (index < 0) return false;
    }
    const SfntFace face = DescribeSfnt(file, index);
    if (!face.valid) return false;
    auto it = files_.find(face.postscript_name);
    if (it == files_.end()) it = files_.emplace(face.postscript_name, std::move(file)).first;
    out.file = face.postscript_name;
    out.index = index;
    out.real_bold = face.weight >= 600;
    out.real_italic = face.italic;
    out.bytes = it->second;
    return true;
  }

  HDC dc_ = nullptr;
  std::map<std::string, std::vector<unsigned char>> files_;
};

}  // namespace

std::unique_ptr<FontSource> MakeSystemFontSource() {
  return std::make_unique<GdiSource>();
}

}  // namespace ui
