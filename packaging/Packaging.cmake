# Desktop integration and the Debian package: the .desktop entry, the icons
# in the hicolor theme, the AppStream metainfo, the manual page of
# zorevik-cal, and the CPack settings for `cpack -G DEB`.
set(ZOREVIK_APP_ID ru.veltrana.zorevik)
set(ZOREVIK_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

if(TARGET Zorevik)
  install(FILES ${ZOREVIK_PACKAGING_DIR}/${ZOREVIK_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    if(size EQUAL 128)
      set(png ${PROJECT_SOURCE_DIR}/res/icons/128.png)
    else()
      set(png ${ZOREVIK_PACKAGING_DIR}/icons/${size}.png)
    endif()
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zorevik.png)
  endforeach()
  install(FILES ${ZOREVIK_PACKAGING_DIR}/icons/zorevik.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  configure_file(${ZOREVIK_PACKAGING_DIR}/${ZOREVIK_APP_ID}.metainfo.xml
                 ${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZOREVIK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${ZOREVIK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The manual page is made from the program's own --help and --version, so it
# never falls behind the options. The help is Russian, and help2man finds its
# headings («Использование:», «Параметры:») and names its sections in the
# locale it is given; so a Russian locale is made for it in the build folder
# (no system locale is needed). help2man's own --name would be taken byte by
# byte, so the Russian name line lives in zorevik-cal.h2m.
find_program(HELP2MAN_EXECUTABLE help2man)
find_program(LOCALEDEF_EXECUTABLE localedef)
find_file(ZOREVIK_RU_LOCALE_SOURCE ru_RU PATHS /usr/share/i18n/locales NO_DEFAULT_PATH)
if(TARGET zorevik-cal AND HELP2MAN_EXECUTABLE AND LOCALEDEF_EXECUTABLE AND ZOREVIK_RU_LOCALE_SOURCE
   AND NOT CMAKE_CROSSCOMPILING)
  set(man ${CMAKE_CURRENT_BINARY_DIR}/packaging/zorevik-cal.1)
  set(locales ${CMAKE_CURRENT_BINARY_DIR}/packaging/locale)
  add_custom_command(
    OUTPUT ${locales}/ru_RU.UTF-8/LC_CTYPE
    COMMAND ${CMAKE_COMMAND} -E make_directory ${locales}
    COMMAND ${LOCALEDEF_EXECUTABLE} -i ru_RU -f UTF-8 ${locales}/ru_RU.UTF-8
    COMMENT "Making the Russian locale for the manual page"
    VERBATIM)
  add_custom_command(
    OUTPUT ${man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LOCPATH=${locales}
            ${HELP2MAN_EXECUTABLE} --no-info --no-discard-stderr --section=1 --locale=ru_RU.UTF-8
            --include=${ZOREVIK_PACKAGING_DIR}/zorevik-cal.h2m
            --output=${man} $<TARGET_FILE:zorevik-cal>
    COMMAND gzip -9nf ${man}
    DEPENDS zorevik-cal ${ZOREVIK_PACKAGING_DIR}/zorevik-cal.h2m ${locales}/ru_RU.UTF-8/LC_CTYPE
    COMMENT "Writing the manual page of zorevik-cal"
    VERBATIM)
  add_custom_target(zorevik_man ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(TARGET zorevik-cal AND NOT CMAKE_CROSSCOMPILING)
  message(STATUS "help2man, localedef or the ru_RU locale source not found: zorevik-cal's manual page is not built")
endif()

# On Windows: Zorevik.exe is a window program (no console beside it), both
# executables carry the icon and a version resource, and the folder and
# installer are laid out by scripts/windows.sh.
if(WIN32)
  if(TARGET Zorevik)
    set_target_properties(Zorevik PROPERTIES WIN32_EXECUTABLE ON)
  endif()
  set(ZOREVIK_ICO ${ZOREVIK_PACKAGING_DIR}/windows/zorevik.ico)
  foreach(program Zorevik zorevik-cal)
    if(TARGET ${program})
      set(ZOREVIK_RC_NAME ${program})
      if(program STREQUAL "Zorevik")
        set(ZOREVIK_RC_DESCRIPTION "Зоревик: Славяно-Арийский календарь")
      else()
        set(ZOREVIK_RC_DESCRIPTION "Зоревик: календарь в терминале")
      endif()
      configure_file(${ZOREVIK_PACKAGING_DIR}/windows/Zorevik.rc.in
                     ${CMAKE_CURRENT_BINARY_DIR}/packaging/${program}.rc @ONLY)
      target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/packaging/${program}.rc)
    endif()
  endforeach()
endif()

# The Debian package. Its dependencies are read off the executables by
# dpkg-shlibdeps (package dpkg-dev).
set(CPACK_PACKAGE_NAME zorevik)
set(CPACK_PACKAGE_VENDOR "Veltrana")
set(CPACK_PACKAGE_CONTACT "Команда Зоревика <zorevik@veltrana.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Slavic-Aryan calendar with holidays and date conversion")
set(CPACK_PACKAGE_DESCRIPTION
    "Зоревик shows today in both the Gregorian and the Slavic-Aryan reckoning,
Slavic months as grids with holidays, fasts, parental days and days of
remembrance, the whole holiday list, and converts Gregorian dates with
explanations, all of it printable. zorevik-cal is its terminal companion.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zorevik.veltrana.ru/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Cyrillic text needs a font, and Qt's Russian texts give "Да" and "Нет".
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)
