# The browser build: Debian's emscripten, with the libraries scripts/web_deps.sh
# built. Use:  cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake
#              -DHB_WEB_PREFIX=<the folder web_deps.sh printed>
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(HB_WEB_PREFIX "" CACHE PATH "Folder with the web build's libraries (scripts/web_deps.sh prints it)")
if(NOT HB_WEB_PREFIX)
  message(FATAL_ERROR "Set HB_WEB_PREFIX to the folder scripts/web_deps.sh printed")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HB_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${HB_WEB_PREFIX}")
