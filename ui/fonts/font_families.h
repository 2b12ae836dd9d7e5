// The family names the controls ask for, mapped the same way on every
// platform: names that stand for another face, and the nearest face in
// width where a face and its metric-compatible clone are both missing.
#pragma once

#include <string>

namespace ui {

// The family to look up for a requested one ("MS Sans Serif" is a bitmap
// face of the classic dialogs; its nearest outline face is "Arial").
const char* SubstituteFamily(const std::string& family);

// The free face made to the same metrics as a (substituted) family, which
// the layout was measured with too ("Liberation Sans" for "Arial"), or
// nullptr.
const char* MetricClone(const std::string& family);

// Whether a face of the family `found` sets a (substituted) family's texts
// to the widths the layout was measured with: the family itself or its
// metric clone.
bool SetsDesignedWidths(const std::string& family, const std::string& found);

// The common free face nearest in width to a (substituted) family, or
// nullptr when the system's own fallback will do.
const char* NearestWidthFamily(const std::string& family);

}  // namespace ui
