# The libraries of the Windows build, static, from the prefix that
# scripts/windows.sh fills (LAB8_WINDOWS_DEPS, in the toolchain's find
# root).  They get the names the pkg-config targets have on Linux, so the
# rest of the build reads the same on both.
find_package(SDL2 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(JPEG REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/windows_delay_imports.cmake)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
add_library(PkgConfig::FREETYPE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::FREETYPE INTERFACE Freetype::Freetype)
set(LAB8_JPEG JPEG::JPEG)
# GDI for the fonts, user32 for the window's frame and icon, imm32 to do
# without an input method.
set(LAB8_PLATFORM_LIBRARIES gdi32 user32 imm32)

# The windows headers' min and max macros clash with the standard library.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
