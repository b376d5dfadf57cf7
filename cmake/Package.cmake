# The Debian package (cpack -G DEB), built by scripts/package from a Release
# build installed into /usr. Its dependencies come from dpkg-shlibdeps, which
# reads the libraries the programs and their modules (lib/<multiarch>/lumisplit/,
# where lumisplit-cli finds them from bin/) link.
set(CPACK_PACKAGE_NAME lumisplit)
set(CPACK_PACKAGE_VENDOR "The Lumisplit developers")
set(CPACK_PACKAGE_CONTACT "The Lumisplit developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual cryptography: pictures split into printable shares")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumisplit splits a picture (PNG, JPEG, TIFF, WebP, GIF or BMP, made black\n"
    "and white first) into share pictures, one per participant. Printed at true\n"
    "size on transparencies, any qualified group of shares laid on each other\n"
    "shows the picture, and any other group nothing of it. Threshold schemes and\n"
    "general access structures, seven ways to build the shares, sheets with\n"
    "registration marks and a scale bar, and a lab that stacks shares on the\n"
    "screen. Programs: lumisplit (desktop), oculet (share viewer) and\n"
    "lumisplit-cli (command line).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # lumisplit_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its plugins at run time, where dpkg-shlibdeps cannot see them: the
# window-system ones for the GUI, the image formats (TIFF, WebP) for every program.
# Fonts are found at run time too: text is drawn in DejaVu Sans unless asked otherwise.
if(LUMISPLIT_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
include(CPack)
