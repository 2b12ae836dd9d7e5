// Windows' process heap gives large freed blocks back by itself and keeps
// no reserve worth trimming (ui/process.h).
#include "ui/process.h"

namespace ui::process {

void GiveBackFreeMemory() {}

}  // namespace ui::process
