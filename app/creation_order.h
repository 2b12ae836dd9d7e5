// The order in which the main window creates its items, and so the order
// in which drawn items paint over one another.
#pragma once

#include <span>
#include <string_view>

namespace app {

std::span<const std::string_view> CreationOrder();

}  // namespace app
