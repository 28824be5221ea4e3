# Installation of the library: the archive, its public headers under include/chemdesk/ (folder
# names kept), the CMake package chemdesk (target chemdesk::chemdesk) and the pkg-config file
# chemdesk.pc. Both carry the version of project(); the tools add their own install rules.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CHEMDESK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/chemdesk)

# The headers form their own component, so a test can install them alone.
install(TARGETS chemdesk EXPORT chemdeskTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/chemdesk COMPONENT headers
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/chemdesk)
install(EXPORT chemdeskTargets NAMESPACE chemdesk:: DESTINATION ${CHEMDESK_INSTALL_CMAKEDIR})

# A static archive needs its private link dependencies at the host's link step.
get_target_property(library_type chemdesk TYPE)
if(library_type STREQUAL "STATIC_LIBRARY")
  set(CHEMDESK_STATIC TRUE)
else()
  set(CHEMDESK_STATIC FALSE)
endif()

configure_package_config_file(cmake/chemdeskConfig.cmake.in
  ${PROJECT_BINARY_DIR}/chemdeskConfig.cmake INSTALL_DESTINATION ${CHEMDESK_INSTALL_CMAKEDIR})
# Before 1.0 a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/chemdeskConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/chemdeskConfig.cmake
  ${PROJECT_BINARY_DIR}/chemdeskConfigVersion.cmake DESTINATION ${CHEMDESK_INSTALL_CMAKEDIR})

# The .pc file finds the prefix from its own place, so an install with --prefix stays right.
file(RELATIVE_PATH CHEMDESK_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" CHEMDESK_PC_PREFIX ${CHEMDESK_PC_PREFIX})
string(JOIN " " CHEMDESK_PC_REQUIRES ${CHEMDESK_CAIRO_MODULES} ${CHEMDESK_PNG_MODULES}
  ${CHEMDESK_TBB_MODULES})
configure_file(cmake/chemdesk.pc.in ${PROJECT_BINARY_DIR}/chemdesk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/chemdesk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
