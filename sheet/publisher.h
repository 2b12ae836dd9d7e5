// The footer's web address of the lab's publisher.  A school that hands the
// program out puts its own address here.
#pragma once

namespace sheet {

inline constexpr const char* kPublisherAddress = "http://lab8.example.org";

}  // namespace sheet
