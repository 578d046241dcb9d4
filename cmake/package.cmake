# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` installs, under /usr: the programs, the loader library
# with its headers, its CMake package and pkg-config file, the manual pages
# and the editor files.
set(CPACK_PACKAGE_NAME velkrc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "velkrc maintainers <maintainers@velkrc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "resource compiler for text-mode applications")
# cpack puts the summary first and indents the lines; an empty line is a
# paragraph break.
set(CPACK_PACKAGE_DESCRIPTION "velkrc turns resource scripts (numbered message texts, menus with items
and line-input prompts, colour definitions) into the compact little-endian
message, menu and color files that a text-mode application loads.

The package holds velkrc (the classic command line), velkc (the same
compiler for builds and editors), velkdump, which prints compiled files
back as a script, velkfmt, which lays scripts out in one layout, the velkls
language server, the loader library with its
headers, CMake package and pkg-config file, and editor files for Vim,
Neovim and VS Code.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velkrc.example/")
# dpkg-shlibdeps (dpkg-dev) names the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian wants the manual pages and the changelog compressed, and the
# copyright and changelog under /usr/share/doc/velkrc: added to the staged
# files only, so that a plain `cmake --install` stays as it is.
set(VELKRC_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
configure_file(${VELKRC_DEBIAN_DIR}/stage.cmake.in ${PROJECT_BINARY_DIR}/debian-stage.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/debian-stage.cmake)
include(CPack)
