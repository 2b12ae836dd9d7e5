# The libraries of the web build, static, from the prefix that
# scripts/web.sh fills (LAB8_WEB_DEPS), under the names the pkg-config
# targets have on Linux, so the rest of the build reads the same.
list(APPEND CMAKE_FIND_ROOT_PATH ${LAB8_WEB_DEPS})
# The prefix's own SDL: emscripten's sysroot has a config of its own that
# asks for its SDL port, which it would download.
find_package(SDL2 CONFIG REQUIRED PATHS ${LAB8_WEB_DEPS}/lib/cmake/SDL2 NO_DEFAULT_PATH)
find_package(Freetype REQUIRED)
find_package(JPEG REQUIRED)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
add_library(PkgConfig::FREETYPE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::FREETYPE INTERFACE Freetype::Freetype)
set(LAB8_JPEG JPEG::JPEG)
set(LAB8_PLATFORM_LIBRARIES "")
