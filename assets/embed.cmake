# Turns asset files into C++ byte arrays at build time, so the program reads
# no file at run time.  lab8_embed(<symbol> <file>) adds
#   std::span<const std::uint8_t> <symbol>()  (declared in assets/embedded.h)
set(LAB8_EMBED_DIR ${CMAKE_BINARY_DIR}/embedded)
set(LAB8_EMBED_SOURCES)

function(lab8_embed symbol file)
  set(out ${LAB8_EMBED_DIR}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSYMBOL=${symbol} -DINPUT=${file} -DOUTPUT=${out}
            -P ${CMAKE_SOURCE_DIR}/assets/embed_file.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/assets/embed_file.cmake
    VERBATIM)
  set(LAB8_EMBED_SOURCES ${LAB8_EMBED_SOURCES} ${out} PARENT_SCOPE)
endfunction()

if(EXISTS ${CMAKE_SOURCE_DIR}/assets/embedded.cmake)
  include(${CMAKE_SOURCE_DIR}/assets/embedded.cmake)
endif()

add_library(lab8_assets STATIC ${CMAKE_SOURCE_DIR}/assets/icon.cpp ${LAB8_EMBED_SOURCES})
target_include_directories(lab8_assets PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lab8_assets PUBLIC lab8_ui)
