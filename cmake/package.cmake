# The Debian package (`make deb`, that is `cmake --build build --target deb`):
# CPack's DEB generator over the install rules, with the prefix /usr. The
# package is made from the programs in the build tree, and the target builds
# those alone, not the tests.

set(KALDIMO_MAINTAINER "KALDIMO maintainers <maintainers@kaldimo.invalid>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# The copyright file in Debian's machine-readable form, its licence text the
# one of LICENSE (indented, blank lines as " .").
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " KALDIMO_LICENSE_TEXT " ${licence}")
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kaldimo)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog
        DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kaldimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KALDIMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode spreadsheet for numerical optimisation")
set(CPACK_PACKAGE_DESCRIPTION
    "KALDIMO is a full-screen spreadsheet for the terminal (12 columns by 24 rows,
Russian texts) whose formula cells describe a function to minimise. It
searches for the minimum locally (Nelder-Mead) or globally on a grid of
argument bits, writes a trace of the search and draws bar, pie and X-Y
charts.

The package holds kaldimo (80-bit reals) and kaldimo6 (the same program
with 6-byte reals and 25 rows), the help file, the manual pages and example
tables with the key scripts that make and search them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debian keeps manual pages and changelogs compressed; the plain install
# (cmake --install) leaves them as they are.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package-compress.cmake)
# CPack first builds the `preinstall` target, which by default is all of
# the tests too; the deb target below builds what the package holds. (So
# `--target install` installs what is built; `make run` or `make test` first.)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

set(package_programs kaldimo)
if(TARGET kaldimo6)
  list(APPEND package_programs kaldimo6)
endif()
add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${package_programs}
  VERBATIM)
