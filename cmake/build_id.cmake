# Writes OUT (a header defining HB_BUILD_ID) from what changes play: the source
# tree's git commit when there is one (with a hash of the uncommitted changes
# when the tree differs from it), and a hash of every asset file. Run at every
# build; OUT is only touched when the id changes, so nothing rebuilds for nothing.
#   cmake -DSRC=<source dir> -DOUT=<header> -P build_id.cmake
set(id "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SRC}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND commit)
    set(id "git-${commit}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SRC}" diff HEAD --binary -- . ":(exclude)assets"
                    OUTPUT_VARIABLE diff RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND NOT diff STREQUAL "")
      string(SHA256 dirty "${diff}")
      string(SUBSTRING "${dirty}" 0 8 dirty)
      string(APPEND id "-changed-${dirty}")
    endif()
  endif()
endif()
if(id STREQUAL "")
  set(id "nogit")
endif()

file(GLOB_RECURSE assets RELATIVE "${SRC}/assets" "${SRC}/assets/*")
list(SORT assets)
set(listing "")
foreach(f IN LISTS assets)
  file(SHA256 "${SRC}/assets/${f}" h)
  string(APPEND listing "${f} ${h}\n")
endforeach()
string(SHA256 all "${listing}")
string(SUBSTRING "${all}" 0 12 all)
string(APPEND id "-assets-${all}")

file(WRITE "${OUT}.new" "// Made by cmake/build_id.cmake at build time.\n#define HB_BUILD_ID \"${id}\"\n")
configure_file("${OUT}.new" "${OUT}" COPYONLY)
file(REMOVE "${OUT}.new")
