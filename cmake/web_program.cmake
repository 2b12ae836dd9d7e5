# The program as a page: lab8.html (its shell, ui/platform/web/shell.html),
# lab8.js and lab8.wasm.  No threads and no runtime exit: main returns to
# the browser, which calls the program back on each event.
set(LAB8_WEB_SHELL ${CMAKE_SOURCE_DIR}/ui/platform/web/shell.html)
# A program of this build as a page of its own: the same shell and options
# (bench/ makes its bare SDL page with them too).  No file system: the
# pages read no files (the fonts and pictures are inside the wasm), and its
# runtime is most of emscripten's JavaScript, parsed and set up before main.
# The shell names the page's wasm, which it fetches itself.
function(lab8_web_page target)
  set(LAB8_PAGE_WASM ${target}.wasm)
  set(shell ${CMAKE_CURRENT_BINARY_DIR}/${target}_shell.html)
  configure_file(${LAB8_WEB_SHELL} ${shell} @ONLY)
  set_target_properties(${target} PROPERTIES SUFFIX .html LINK_DEPENDS ${shell})
  target_link_options(${target} PRIVATE --shell-file ${shell} -sMINIFY_HTML=0
                      -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
                      -sFILESYSTEM=0)
endfunction()
lab8_web_page(lab8)
