// What a TrueType/OpenType file says about one of its faces: its
// PostScript name, weight class and slant, read from the 'name' and 'OS/2'
// tables.  For sources that hand out a font's bytes rather than a path.
#pragma once

#include <span>
#include <string>

namespace ui {

struct SfntFace {
  bool valid = false;  // the file and the face index parse
  std::string postscript_name;
  int weight = 400;     // OS/2 usWeightClass
  bool italic = false;  // OS/2 fsSelection: italic or oblique
};

// The face at `index` of a file (index 0 of a single-face file).
SfntFace DescribeSfnt(std::span<const unsigned char> file, int index);

// The index, within a collection file, of the face whose table directory
// starts with `directory`; -1 when none does or `collection` is none.
int CollectionIndex(std::span<const unsigned char> collection,
                    std::span<const unsigned char> directory);

}  // namespace ui
