# What `cmake --install` puts under the prefix for the library, component
# `library`: the header as <bigint/bigint.h> with the forwarding <bigint.h>,
# the static library, a package configuration exporting bigint::bigint
# (find_package(bigint CONFIG)) and bigint.pc for pkg-config beside it.
include(CMakePackageConfigHelpers)

set(BIGINT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/bigint)
set(BIGINT_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS bigint EXPORT bigintTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
install(FILES ${PROJECT_SOURCE_DIR}/bigint/bigint.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bigint COMPONENT library)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/bigint_forward.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  RENAME bigint.h COMPONENT library)
install(EXPORT bigintTargets NAMESPACE bigint:: DESTINATION ${BIGINT_CMAKE_DIR}
  COMPONENT library)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/bigintConfig.cmake.in
  ${PROJECT_BINARY_DIR}/bigintConfig.cmake INSTALL_DESTINATION ${BIGINT_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/bigintConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/bigintConfig.cmake
  ${PROJECT_BINARY_DIR}/bigintConfigVersion.cmake
  DESTINATION ${BIGINT_CMAKE_DIR} COMPONENT library)

# The prefix is found from the file's own place (pkg-config's pcfiledir), so
# that `cmake --install --prefix` anywhere gives a file that is right there.
function(bigint_pc_dir var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${BIGINT_PKGCONFIG_DIR}")
  set(BIGINT_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up "/${BIGINT_PKGCONFIG_DIR}" "/")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(BIGINT_PC_PREFIX "\${pcfiledir}/${up}")
endif()
bigint_pc_dir(BIGINT_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
bigint_pc_dir(BIGINT_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/bigint.pc.in ${PROJECT_BINARY_DIR}/bigint.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/bigint.pc DESTINATION ${BIGINT_PKGCONFIG_DIR}
  COMPONENT library)
