# What `cmake --install` puts under the prefix for the program, and the
# Windows release zip; the library's component is install_library.cmake's.
#
# Component `program`: the factpow executable (and, on Windows, the
# README.txt for its users). The zip made by CPack holds `program` only.
if(WIN32)
  # factpow.exe and its README side by side at the top of the zip's folder.
  install(TARGETS factpow RUNTIME DESTINATION . COMPONENT program)
  # Windows line ends, for Notepad of any age.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT program)
else()
  install(TARGETS factpow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endif()

set(CPACK_PACKAGE_NAME factpow)
set(CPACK_PACKAGE_VENDOR "factpow")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "((n1!)^n2 - floor(n1/n2)) mod n3, exactly, with the time it took")
set(CPACK_GENERATOR ZIP)
# The packed program without its symbol tables (the build tree's keeps them,
# for debugging): for Windows, 1.6 MB where the linked file has 2.8 MB.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_PACKAGE_FILE_NAME factpow-${PROJECT_VERSION}-win32)
else()
  set(CPACK_PACKAGE_FILE_NAME factpow-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};factpow;program;/")
include(CPack)
