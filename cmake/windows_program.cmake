# The Windows program: a GUI program (no console window), with its icon and
# version in the resources.
enable_language(RC)
set(LAB8_ICON ${CMAKE_SOURCE_DIR}/assets/lab8.ico)
configure_file(${CMAKE_SOURCE_DIR}/app/windows/lab8.rc.in ${CMAKE_BINARY_DIR}/lab8.rc @ONLY)
target_sources(lab8 PRIVATE ${CMAKE_BINARY_DIR}/lab8.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/lab8.rc PROPERTIES OBJECT_DEPENDS ${LAB8_ICON})
set_target_properties(lab8 PROPERTIES WIN32_EXECUTABLE ON)
