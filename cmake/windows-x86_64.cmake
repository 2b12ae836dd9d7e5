# Windows, x86_64: see windows-toolchain.cmake.
set(LAB8_WINDOWS_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain.cmake)
