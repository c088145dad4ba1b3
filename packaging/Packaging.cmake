# The Debian package (`make deb`): CPack's DEB generator over the install
# rules of packaging/Install.cmake, with the prefix /usr. The library
# dependencies come from dpkg-shlibdeps; Depends adds what the program uses
# at run time without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valdorim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Seed 7f6a065a maintainers <maintainers@users.noreply.c-seed-7f6a065a.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spoken land-management game in Portuguese")
# The synopsis is the summary; CPack indents the long description itself
# and turns its empty line into Debian's paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Valdorim is a land-management game in Brazilian Portuguese for blind and
low-vision players: every line the game shows is spoken aloud, every key
typed is echoed in speech, and answers are typed in a spoken line editor.

It speaks with its own built-in voice, or through espeak-ng or Speech
Dispatcher, and draws in a window or in a text terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font, and espeak-ng's language data (the speech helper links
# libespeak-ng, which reads its data at run time).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
