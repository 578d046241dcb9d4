# What `cmake --install` puts under its prefix: both programs, their manual
# pages, and the loader library with its headers and package file. The
# library's own rules stand in resource/CMakeLists.txt, velkdump's in
# velkdump/CMakeLists.txt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(TARGET velkrc)
  install(TARGETS velkrc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET velkc)
  install(TARGETS velkc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Editor files: Vim and Neovim runtime files, the VS Code extension.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/editors/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkrc/editors)
install(FILES ${PROJECT_SOURCE_DIR}/man/velkrc.1 ${PROJECT_SOURCE_DIR}/man/velkdump.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET velk_resource)
  set(VELKRC_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velkrc)
  install(EXPORT velkrcTargets NAMESPACE velkrc:: DESTINATION ${VELKRC_PACKAGE_DIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/velkrcConfig.cmake.in
    ${PROJECT_BINARY_DIR}/velkrcConfig.cmake INSTALL_DESTINATION ${VELKRC_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/velkrcConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/velkrcConfig.cmake
    ${PROJECT_BINARY_DIR}/velkrcConfigVersion.cmake DESTINATION ${VELKRC_PACKAGE_DIR})
endif()
