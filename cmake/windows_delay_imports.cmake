# DLLs the program calls only now and then, loaded at their first call
# rather than with the program: COM for a screen reader's requests, the
# shell for SDL's drop target, and what SDL links for features the program
# leaves off (device lists, sound, the timer's resolution).  Each costs its
# load and its initialisation on the way to the first frame otherwise
# (under Wine, 18 ms of the 54 before main).  Included once SDL2::SDL2-static
# exists: the delay libraries go first among its system libraries, where
# every call from the program's own libraries and from SDL's is resolved.
# The 32-bit program keeps them imported at load: built this way by the
# toolchain's dlltool (binutils 2.40) it calls address 0 at its first
# delayed call (SDL's DragAcceptFiles, as its window is made).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()
endif()
set(LAB8_DELAYED_DLLS ole32 oleaut32 setupapi shell32 winmm)

set(delay_dir ${CMAKE_BINARY_DIR}/delay-imports)
file(MAKE_DIRECTORY ${delay_dir})
set(delay_libraries)
foreach(dll IN LISTS LAB8_DELAYED_DLLS)
  # The functions of the toolchain's own import library for the DLL, named
  # as its exports.
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=lib${dll}.a
                  OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_NM} ${import_library} OUTPUT_VARIABLE symbols
                  RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0 OR NOT EXISTS ${import_library})
    message(FATAL_ERROR "no import library for ${dll}.dll: ${import_library}")
  endif()
  string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@?]+" pointers "${symbols}")
  set(exports)
  foreach(pointer IN LISTS pointers)
    string(REPLACE " I __imp_" "" name "${pointer}")
    # Only functions, which have a thunk beside the pointer: data cannot
    # wait for a call.
    string(FIND "${symbols}" " T ${name}\n" at)
    if(NOT at EQUAL -1)
      list(APPEND exports "${name}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES exports)
  list(JOIN exports "\n" export_lines)
  file(WRITE ${delay_dir}/${dll}.def.new "LIBRARY ${dll}.dll\nEXPORTS\n${export_lines}\n")
  file(COPY_FILE ${delay_dir}/${dll}.def.new ${delay_dir}/${dll}.def ONLY_IF_DIFFERENT)
  set(delay_library ${delay_dir}/lib${dll}_delayed.a)
  add_custom_command(OUTPUT ${delay_library}
                     COMMAND ${CMAKE_DLLTOOL} --dllname ${dll}.dll
                             --def ${delay_dir}/${dll}.def --output-delaylib ${delay_library}
                     DEPENDS ${delay_dir}/${dll}.def
                     COMMENT "Delay-load library for ${dll}.dll")
  list(APPEND delay_libraries ${delay_library})
endforeach()
add_custom_target(lab8_delay_imports DEPENDS ${delay_libraries})

add_library(lab8_delayed_dlls INTERFACE)
add_dependencies(lab8_delayed_dlls lab8_delay_imports)
# __delayLoadHelper2, which loads a DLL at its first call, is the runtime's.
target_link_libraries(lab8_delayed_dlls INTERFACE ${delay_libraries} delayimp)
get_target_property(sdl_system_libraries SDL2::SDL2-static INTERFACE_LINK_LIBRARIES)
set_target_properties(SDL2::SDL2-static PROPERTIES INTERFACE_LINK_LIBRARIES
                      "lab8_delayed_dlls;${sdl_system_libraries}")
