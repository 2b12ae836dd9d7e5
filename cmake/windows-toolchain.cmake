# Cross-building for Windows with Debian's mingw-w64 compilers, posix thread
# model (the win32 one has no std::thread or std::mutex in GCC 12).
# Included by windows-x86_64.cmake and windows-i686.cmake, which name the
# target.  LAB8_WINDOWS_DEPS is the prefix of the static SDL2, FreeType,
# libjpeg and GoogleTest built by scripts/windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${LAB8_WINDOWS_ARCH})
set(triple ${LAB8_WINDOWS_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# try_compile projects read this file again: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LAB8_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${LAB8_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static: with only the C++ runtime static the program still
# imports libwinpthread-1.dll, which a lab PC does not have.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
