# Windows, i686: see windows-toolchain.cmake.
set(LAB8_WINDOWS_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain.cmake)
