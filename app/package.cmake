# `make deb`: a Debian package of what `make install` installs, with prefix /usr, made by CPack.

# The version is project()'s; the files that carry it too must name the same one as their latest.
function(velaris_check_version file regex)
    file(READ "${file}" text)
    if(NOT text MATCHES "${regex}" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "${file}: the latest version there is \"${CMAKE_MATCH_1}\", "
                            "the project's is ${PROJECT_VERSION}")
    endif()
endfunction()
velaris_check_version(${PROJECT_SOURCE_DIR}/data/desktop/example.velaris2.Velaris2.metainfo.xml
                      "<release version=\"([^\"]*)\"")
velaris_check_version(${PROJECT_SOURCE_DIR}/data/debian/changelog "^velaris2 \\(([^)]*)\\)")

# Packages the program reads at run time without linking them, which the libraries' own
# dependencies (dpkg-shlibdeps) cannot find: the windows' font, Qt's Russian texts, the tool bar's
# icon theme, the English words of the layout fix, the spelling dictionaries.
set(VELARIS_RUNTIME_PACKAGES fonts-dejavu-core qt6-translations-l10n adwaita-icon-theme wamerican
    hunspell-ru hunspell-en-us)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velaris2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velaris 2 developers <dev@velaris.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor for fast typing of Russian text")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/data/debian/description)
# The install steps write the prefix into the manual page, so they must be given /usr itself and
# the staging folder as DESTDIR, not a prefix inside that folder.
set(CPACK_SET_DESTDIR ON)
# The component every install rule belongs to: installing it by name writes a manifest of its own,
# and `make uninstall`'s record of a `make install` stays as it was.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};velaris2;velaris2;/")
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN VELARIS_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
