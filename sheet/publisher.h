// The footer's web address of the lab's publisher.  A school that hands the
// program out builds it with its own: cmake -DLAB8_PUBLISHER_URL=...
// (CMakeLists.txt defines it for every unit that reads it).
#pragma once

#ifndef LAB8_PUBLISHER_URL
#error "LAB8_PUBLISHER_URL comes from the build (CMakeLists.txt)"
#endif

namespace sheet {

inline constexpr const char* kPublisherAddress = LAB8_PUBLISHER_URL;

}  // namespace sheet
