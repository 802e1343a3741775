# Installing the program (cmake --install, and the Debian package built by
# scripts/package.sh). The program and the files it reads stay together in one
# read-only folder, lib/kelvane/, since the program finds them beside itself;
# bin/ holds links to its commands. What the program writes goes to each user's
# data folder when it may not write its own folder.
include(GNUInstallDirs)

set(KELVANE_APP_ID com.example.Kelvane)
set(KELVANE_LIBDIR lib/kelvane)
set(KELVANE_DESKTOP_SOURCE ${PROJECT_SOURCE_DIR}/resources/desktop)
set(KELVANE_DESKTOP_BUILD ${CMAKE_BINARY_DIR}/desktop)

# Desktop icons drawn from the program's icon, the manual pages and the
# changelog compressed, the metainfo with the program's version.
set(KELVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(KELVANE_ICON_ARGUMENTS)
set(KELVANE_DESKTOP_OUTPUTS)
foreach(size ${KELVANE_ICON_SIZES})
  list(APPEND KELVANE_ICON_ARGUMENTS ${PROJECT_SOURCE_DIR}/resources/pictures/ProgramIcon.svg
       ${KELVANE_DESKTOP_BUILD}/icons/${size}.png ${size} ${size})
  list(APPEND KELVANE_DESKTOP_OUTPUTS ${KELVANE_DESKTOP_BUILD}/icons/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${KELVANE_DESKTOP_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVANE_DESKTOP_BUILD}/icons
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:render_pictures> ${KELVANE_ICON_ARGUMENTS}
  DEPENDS render_pictures ${PROJECT_SOURCE_DIR}/resources/pictures/ProgramIcon.svg
  COMMENT "Drawing the desktop icons"
  VERBATIM)
set(KELVANE_MAN_PAGES kelvane kelvane-calc kelvane-db)
foreach(page ${KELVANE_MAN_PAGES})
  add_custom_command(
    OUTPUT ${KELVANE_DESKTOP_BUILD}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVANE_DESKTOP_BUILD}
    COMMAND gzip -9 -n -c ${KELVANE_DESKTOP_SOURCE}/${page}.1 > ${KELVANE_DESKTOP_BUILD}/${page}.1.gz
    DEPENDS ${KELVANE_DESKTOP_SOURCE}/${page}.1
    VERBATIM)
  list(APPEND KELVANE_DESKTOP_OUTPUTS ${KELVANE_DESKTOP_BUILD}/${page}.1.gz)
endforeach()
configure_file(${KELVANE_DESKTOP_SOURCE}/changelog ${KELVANE_DESKTOP_BUILD}/changelog @ONLY)
configure_file(${KELVANE_DESKTOP_SOURCE}/${KELVANE_APP_ID}.metainfo.xml ${KELVANE_DESKTOP_BUILD}/${KELVANE_APP_ID}.metainfo.xml @ONLY)
add_custom_command(
  OUTPUT ${KELVANE_DESKTOP_BUILD}/changelog.gz
  COMMAND gzip -9 -n -c ${KELVANE_DESKTOP_BUILD}/changelog > ${KELVANE_DESKTOP_BUILD}/changelog.gz
  DEPENDS ${KELVANE_DESKTOP_BUILD}/changelog
  VERBATIM)
list(APPEND KELVANE_DESKTOP_OUTPUTS ${KELVANE_DESKTOP_BUILD}/changelog.gz)
add_custom_target(desktop_files ALL DEPENDS ${KELVANE_DESKTOP_OUTPUTS})

# The network module reaches the C library only through Qt; a shared object
# of a package names it all the same.
target_link_options(kelvane_internet PRIVATE "LINKER:--no-as-needed")

# The program, its commands and its network and unpacking modules.
install(TARGETS Kelvane kelvane-calc kelvane-db RUNTIME DESTINATION ${KELVANE_LIBDIR})
install(TARGETS kelvane_internet kelvane_archive kelvane_keychain LIBRARY DESTINATION ${KELVANE_LIBDIR})
# The files it reads beside itself: catalogue, help book, pictures, licence.
install(FILES ${CMAKE_BINARY_DIR}/Kelvane.cfg ${PROJECT_SOURCE_DIR}/resources/licence/License.txt
        DESTINATION ${KELVANE_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/HelpFiles DESTINATION ${KELVANE_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/pictures/catalogue/ ${PROJECT_SOURCE_DIR}/resources/pictures/company/
        DESTINATION ${KELVANE_LIBDIR} PATTERN .keep EXCLUDE)
# The commands on the search path.
foreach(link "kelvane:Kelvane" "kelvane-calc:kelvane-calc" "kelvane-db:kelvane-db")
  string(REPLACE ":" ";" pair ${link})
  list(GET pair 0 name)
  list(GET pair 1 target)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${KELVANE_LIBDIR}/${target}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\" SYMBOLIC)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")")
endforeach()
# The desktop's menu entry, icons, metainfo and manual pages.
install(FILES ${KELVANE_DESKTOP_SOURCE}/${KELVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELVANE_DESKTOP_BUILD}/${KELVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/pictures/ProgramIcon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KELVANE_APP_ID}.svg)
foreach(size ${KELVANE_ICON_SIZES})
  install(FILES ${KELVANE_DESKTOP_BUILD}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KELVANE_APP_ID}.png)
endforeach()
foreach(page ${KELVANE_MAN_PAGES})
  install(FILES ${KELVANE_DESKTOP_BUILD}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${KELVANE_DESKTOP_SOURCE}/copyright ${KELVANE_DESKTOP_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvane)

# The Debian package: kelvane_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KELVANE_MAKER_NAME}")
set(CPACK_PACKAGE_CONTACT "Kelvane Instruments <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "circuit calculators with a catalogue of standard parts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kelvane Circuit Desk calculates LED load resistors, power supplies, Ohm's law,
voltage regulators, zener diode regulators, common-emitter transistor
amplifiers, 555 timers and capacitor formulas, and rounds the results to
standard resistor and capacitor values from its catalogue of real parts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELVANE_MAKER_WEBSITE}")
# The libraries the programs link come from dpkg-shlibdeps; the Qt plugins the
# program loads at run time (windows, the ODBC driver of shared databases, SVG
# pictures), the desktop glue and a font with the metrics of the printouts'
# Arial (their labels are laid out for it) are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-odbc, libqt6svg6, xdg-utils, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
