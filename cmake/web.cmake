# The browser build's libraries and link: included by CMakeLists.txt under emscripten.
if(NOT HB_WEB_PREFIX)
  message(FATAL_ERROR "Configure the web build with -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake -DHB_WEB_PREFIX=...")
endif()
set(HB_BENCH OFF CACHE BOOL "" FORCE)
set(HB_TESTS OFF CACHE BOOL "" FORCE)

# C++ exceptions are caught as on the desktop (a broken text table is reported, not an abort).
add_compile_options(-fexceptions)
# clang 14 takes a coroutine that restarts itself for endless recursion.
add_compile_options(-Wno-infinite-recursion)
# Its coroutines still come from <experimental/coroutine> (see engine/web/coroutine_compat.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(hb_sdl INTERFACE)
target_include_directories(hb_sdl SYSTEM INTERFACE ${HB_WEB_PREFIX}/include/SDL2 ${HB_WEB_PREFIX}/include)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image SDL2 freetype png16 z)
  target_link_libraries(hb_sdl INTERFACE ${HB_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

# The page (web/) and the program's files land together in <build>/site, ready for any static host.
function(hb_web_executable target)
  set(site ${CMAKE_BINARY_DIR}/site)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX .js
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/cmake/web_asyncify_only.txt;${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.txt;${assets}")
  target_link_options(${target} PRIVATE
    -fexceptions -O3
    # The main loop gives the browser its thread back every frame.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
    # Only the calls from main down to the frame wait unwind; the rest of the program runs uninstrumented.
    -sASYNCIFY_ONLY=@${CMAKE_SOURCE_DIR}/cmake/web_asyncify_only.txt
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=1 -sENVIRONMENT=web,node
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']"
    # SDL's audio resumes the page's sound on the first touch or key through these
    # (a list file keeps their '$' away from the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.txt
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    # One package of files, fetched before the start: the assets, and the font where findFont looks.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${HB_WEB_PREFIX}/fonts/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
  file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css
       ${CMAKE_SOURCE_DIR}/web/page*.js ${CMAKE_SOURCE_DIR}/web/*.png ${CMAKE_SOURCE_DIR}/web/*.svg)
  # The page's texts come from the game's text tables.
  file(READ ${CMAKE_SOURCE_DIR}/assets/text/web_page.json HB_PAGE_TEXT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/text/web_page.json)
  configure_file(${CMAKE_SOURCE_DIR}/web/page_text.js.in ${site}/page_text.js @ONLY)
  add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${site}/
    DEPENDS ${page}
    COMMENT "The page around the program")
endfunction()
