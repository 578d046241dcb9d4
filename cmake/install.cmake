# What `cmake --install` puts under its prefix: the programs, their manual
# pages, and the loader library with its headers, its CMake package and its
# pkg-config file. The library's own rules stand in resource/CMakeLists.txt,
# velkdump's in velkdump/CMakeLists.txt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The programs are exported too: velkrc::velkc compiles scripts in an
# application's build (velkrc_add_resources).
install(TARGETS velkrc velkc EXPORT velkrcTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Editor files: Vim and Neovim runtime files, the VS Code extension.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/editors/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkrc/editors)
# The README: the SARIF logs of velkc name it as the tool's documentation.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/velkrc.1 ${PROJECT_SOURCE_DIR}/man/velkc.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(VELKRC_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velkrc)
install(EXPORT velkrcTargets NAMESPACE velkrc:: DESTINATION ${VELKRC_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/velkrcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/velkrcConfig.cmake INSTALL_DESTINATION ${VELKRC_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velkrcConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/velkrcConfig.cmake
  ${PROJECT_BINARY_DIR}/velkrcConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/velkrcResources.cmake
  DESTINATION ${VELKRC_PACKAGE_DIR})

# pkg-config finds the prefix from where the file lies, so that an install
# with --prefix or a moved prefix still gives the right paths.
set(VELKRC_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VELKRC_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH VELKRC_PC_PREFIX /prefix/${VELKRC_PKGCONFIG_DIR} /prefix)
  string(REGEX REPLACE "/$" "" VELKRC_PC_PREFIX "${VELKRC_PC_PREFIX}")
  set(VELKRC_PC_PREFIX "\${pcfiledir}/${VELKRC_PC_PREFIX}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VELKRC_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(VELKRC_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/velkrc-resource.pc.in
  ${PROJECT_BINARY_DIR}/velkrc-resource.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velkrc-resource.pc DESTINATION ${VELKRC_PKGCONFIG_DIR})
