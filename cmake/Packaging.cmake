# The Debian package: `cmake --build <build> --target package` or `cd <build> && cpack -G DEB`.
# Its dependencies come from the libraries the installed binary really links (dpkg-shlibdeps).
set(TELLORA_PACKAGE_MAINTAINER "Tellora developers <maintainers@tellora.invalid>"
    CACHE STRING "Maintainer field of the Debian package (name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tellora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tellora developers")
set(CPACK_PACKAGE_CONTACT "${TELLORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/tellora/tellora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tellora scrolls a prepared script past a translucent reading line while the presenter reads it aloud. "
    "The speed is set on a slider; the script can be started, stopped, reset, reversed and moved by hand "
    "with the keyboard or the mouse wheel. Stretches can be marked and jumped to. Scripts are typed or "
    "loaded from plain text files and Word 97-2003 documents and saved as text; the font and colours "
    "are kept between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The RelWithDebInfo binary carries its debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TELLORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SVG icon engine as a plugin at run time, which dpkg-shlibdeps cannot see;
# the tool pictures and the application icon need it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# antiword and catdoc read Word documents; xdg-utils opens the help page in the browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "antiword, catdoc, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
