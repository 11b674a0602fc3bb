# Installing the desktop game: `cmake --install BUILD --prefix P` puts the binary in P/bin and
# what it reads in P/share/whisker-rain, where the game finds it from its own location; the menu
# entry, the icons, the metainfo and the notices go where a desktop looks for them. `cpack -G
# DEB` in the build folder makes the Debian package from the same rules.
include(GNUInstallDirs)
set(WR_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/whisker-rain)
set(WR_INSTALL_DOC ${CMAKE_INSTALL_DATADIR}/doc/whisker-rain)
set(WR_APP_ID io.github.whiskerrain.WhiskerRain)
set(WR_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(WR_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS whisker-rain RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window and network modules the binary loads when it needs them, where it looks for them
# from its own folder (SharedModule): <prefix>/lib/whisker-rain, whatever the prefix.
install(TARGETS whisker-rain-sdl whisker-rain-curl LIBRARY DESTINATION lib/whisker-rain)
# Its symbols resolved at start so that the relocation table can be read-only.
target_link_options(whisker-rain PRIVATE -Wl,-z,relro,-z,now)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/Resources DESTINATION ${WR_INSTALL_SHARE})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/sprites DESTINATION ${WR_INSTALL_SHARE}
    FILES_MATCHING PATTERN "*.svg")
install(DIRECTORY ${WR_SOUNDS_DIR}/ DESTINATION ${WR_INSTALL_SHARE}/sounds
    FILES_MATCHING PATTERN "*.wav")
install(FILES ${CMAKE_SOURCE_DIR}/THIRD-PARTY DESTINATION ${WR_INSTALL_SHARE})

# The text needs NanumGothic: the package depends on fonts-nanum and the game finds it in the
# system's font folder. A prefix for a machine without that package can carry its own copy.
option(WR_INSTALL_FONT "Install a copy of NanumGothic with the game's assets" OFF)
set(WR_FONT_FILE "/usr/share/fonts/truetype/nanum/NanumGothic.ttf" CACHE FILEPATH
    "The font WR_INSTALL_FONT copies")
if(WR_INSTALL_FONT)
    install(FILES ${WR_FONT_FILE} DESTINATION ${WR_INSTALL_SHARE}/fonts
        RENAME NanumGothic.ttf)
endif()

# The menu entry and what software centres read.
install(FILES ${WR_PACKAGING}/whisker-rain.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WR_PACKAGING}/${WR_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is the idle cat, drawn from its SVG at each size the hicolor theme lists; the SVG
# itself serves the scalable size.
find_program(WR_RSVG_CONVERT rsvg-convert)
set(WR_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/sprites/cat_idle_0.svg)
set(WR_ICON_SIZES 48 64 128 256 512)
if(WR_RSVG_CONVERT)
    set(icon_files)
    foreach(size IN LISTS WR_ICON_SIZES)
        set(png ${WR_PACKAGING_OUT}/icons/${size}x${size}/whisker-rain.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${WR_PACKAGING_OUT}/icons/${size}x${size}
            COMMAND ${WR_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                ${WR_ICON_SVG}
            DEPENDS ${WR_ICON_SVG}
            COMMENT "Drawing the ${size} px icon"
            VERBATIM)
        list(APPEND icon_files ${png})
        install(FILES ${png}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(wr_icons ALL DEPENDS ${icon_files})
else()
    message(WARNING "rsvg-convert (Debian's librsvg2-bin) is missing: the install has no icons; "
        "scripts/deps.sh installs it")
endif()
install(FILES ${WR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME whisker-rain.svg)

# The manual page and the changelog, compressed the way Debian's tools check for (no name or
# time stamp inside, so the bytes do not change from one build to the next).
find_program(WR_GZIP gzip REQUIRED)
set(WR_MAN_GZ ${WR_PACKAGING_OUT}/whisker-rain.6.gz)
set(WR_CHANGELOG_GZ ${WR_PACKAGING_OUT}/changelog.gz)
add_custom_command(OUTPUT ${WR_MAN_GZ} ${WR_CHANGELOG_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WR_PACKAGING_OUT}
    COMMAND sh -c "${WR_GZIP} -9n -c '${WR_PACKAGING}/whisker-rain.6' > '${WR_MAN_GZ}'"
    COMMAND sh -c "${WR_GZIP} -9n -c '${WR_PACKAGING}/changelog' > '${WR_CHANGELOG_GZ}'"
    DEPENDS ${WR_PACKAGING}/whisker-rain.6 ${WR_PACKAGING}/changelog
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM)
add_custom_target(wr_docs ALL DEPENDS ${WR_MAN_GZ} ${WR_CHANGELOG_GZ})
install(FILES ${WR_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/THIRD-PARTY ${WR_PACKAGING}/copyright ${WR_CHANGELOG_GZ}
    DESTINATION ${WR_INSTALL_DOC})

# The Debian package. Its library dependencies come from the binary (dpkg-shlibdeps); the font
# is a file the game opens, so it is named by hand.
set(WR_PACKAGE_MAINTAINER "The Whisker Rain team <whisker-rain@example.org>" CACHE STRING
    "The Debian package's maintainer")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME whisker-rain)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Whisker Rain team")
set(CPACK_PACKAGE_CONTACT ${WR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-nanum)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${WR_PACKAGING}/DebianLayout.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: a cat dodges the rain and plays the notes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A cat runs left and right along the ground and dodges the enemies that rain
down. Now and then a note item falls: catch it and the field clears for a
short rhythm interlude, where left and right notes drop onto two judging lines
and every hit pays jelly. Jelly buys a revive after a game over; stages get
faster as they go, and the ten best runs are kept as records.
.
Played with the keyboard, a controller or the mouse, in English or Korean.")
include(CPack)
