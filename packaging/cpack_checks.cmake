# Read by cpack before it makes a package. A Debian package needs `file` and
# dpkg-shlibdeps to compute the libraries it depends on; without them CPack would
# quietly make a package that installs without SDL and cannot start.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(HB_FILE_TOOL file)
  find_program(HB_SHLIBDEPS dpkg-shlibdeps)
  if(NOT HB_FILE_TOOL OR NOT HB_SHLIBDEPS)
    message(FATAL_ERROR "The Debian package needs the programs file and dpkg-shlibdeps "
                        "(as root: apt-get install -y file dpkg-dev)")
  endif()
endif()
