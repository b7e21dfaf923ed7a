# Run by cpack after it made the packages: a Debian package must depend on the
# SDL libraries the binary links, or it would install and not start.
foreach(pkg IN LISTS CPACK_PACKAGE_FILES)
  if(pkg MATCHES "\\.deb$")
    execute_process(COMMAND dpkg-deb --field "${pkg}" Depends
                    OUTPUT_VARIABLE depends RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0 OR NOT depends MATCHES "libsdl2-2" OR NOT depends MATCHES "libsdl2-mixer"
       OR NOT depends MATCHES "libsdl2-ttf" OR NOT depends MATCHES "libsdl2-image")
      file(REMOVE "${pkg}")
      message(FATAL_ERROR "${pkg} does not depend on the SDL libraries (Depends: ${depends}); "
                          "removed. Is dpkg-shlibdeps installed?")
    endif()
  endif()
endforeach()
