# The Windows program: a GUI program (no console window), with its icon and
# version in the resources.
enable_language(RC)
set(LAB8_ICON ${CMAKE_SOURCE_DIR}/assets/lab8.ico)
configure_file(${CMAKE_SOURCE_DIR}/app/windows/lab8.rc.in ${CMAKE_BINARY_DIR}/lab8.rc @ONLY)
target_sources(lab8 PRIVATE ${CMAKE_BINARY_DIR}/lab8.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/lab8.rc PROPERTIES OBJECT_DEPENDS ${LAB8_ICON})
set_target_properties(lab8 PROPERTIES WIN32_EXECUTABLE ON)
# Sections at page boundaries in the file too: Wine maps such an image as it
# is, page by page as it is touched; one with the linker's default 512-byte
# alignment it reads whole into memory of its own at load (1.5 MiB more
# resident, and the reading on the way to the first frame).
target_link_options(lab8 PRIVATE -Wl,--file-alignment,4096)
