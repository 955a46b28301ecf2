# The Debian package, made by CPack from the install rules above:
#   cmake --build build/release --target package      (or scripts/package)
# Depends is computed from the binaries by dpkg-shlibdeps (from dpkg-dev).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "ondrel")
set(CPACK_PACKAGE_VENDOR "${ONDREL_DEVELOPER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${ONDREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "statistics for agricultural experiments")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ONDREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ONDREL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The report fonts (metric-compatible faces of the report window's fonts) are found
# at run time, so dpkg-shlibdeps cannot see them. Qt's Portuguese dialogs, the
# Wayland platform and the desktop's opener (manual, e-mail) are welcome but optional.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts CPACK_PACKAGE_DESCRIPTION_SUMMARY before this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ondrel plans and analyses agricultural experiments: field trials with\n"
    "plots, blocks and treatments. Its centre is the analysis of variance, with\n"
    "split plots, nested factors and their own error terms, mean comparisons\n"
    "(Tukey, SNK, Bonferroni, LSD, Scott-Knott, Waller-Duncan), contrasts and\n"
    "regression on the levels. It also does linear regression with model\n"
    "selection, descriptive statistics, Shapiro-Wilk, probability calculators,\n"
    "kernel density estimation, bootstrap comparisons and randomised\n"
    "experimental plans.\n"
    "\n"
    "The interface is in Portuguese. ondrel-batch runs the same procedures from\n"
    "the command line.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
include(CPack)
