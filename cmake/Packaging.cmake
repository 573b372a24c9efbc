# Installation (`cmake --install`) and the Debian package (`cpack`): the tool
# and its manual page, nothing else.
include(GNUInstallDirs)

# The manual page gets the project version and is shipped gzip-compressed, as
# Debian expects; -n keeps name and time stamp out, so the bytes are reproducible.
find_program(QUORBEL_GZIP gzip REQUIRED)
set(QUORBEL_MANUAL ${CMAKE_CURRENT_BINARY_DIR}/man/Quorbel.1)
configure_file(man/Quorbel.1.in ${QUORBEL_MANUAL} @ONLY)
add_custom_command(
  OUTPUT ${QUORBEL_MANUAL}.gz
  COMMAND ${QUORBEL_GZIP} -9 -n -f -k ${QUORBEL_MANUAL}
  DEPENDS ${QUORBEL_MANUAL}
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${QUORBEL_MANUAL}.gz)

install(TARGETS Quorbel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUORBEL_MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "\
Quorbel reads one M3 model file, a container of tagged blocks, and writes
an HTML report of its inner structure: the reference table row by row,
then every block field by field, with a link from every reference to the
table row it names. Damaged and truncated files are reported as far as
they go.")
set(CPACK_PACKAGE_CONTACT "Quorbel developers <quorbel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time dependencies (C and C++ libraries, with their minimum versions)
# come from dpkg-shlibdeps, which reads the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
