# Shipping: what `cmake --install` puts where (with any prefix), and the package CPack makes of
# it (`cpack` in the build tree; tools/package does both builds):
# - on Linux, the game with its desktop menu entry, icons, AppStream metainfo, manual page and
#   documents, as a Debian package tirrel_<version>_<architecture>.deb;
# - on Windows, tirrel.exe and pbrain-tirrel.exe with a README.txt and the licence, as the zip
#   file tirrel-<version>-windows-x86_64.zip, and the same files as the installer
#   tirrel-<version>-windows-x86_64.msi (the target tirrel_msi, with wixl).
# Included at the end of the top CMakeLists.txt, once the programs exist. The version is the
# project's own (project(... VERSION ...)); everything here takes it from there.
include(GNUInstallDirs)

# The name desktops know the game by: the desktop entry's file name, the icon's name, the
# AppStream component, and the class (X) or application id (Wayland) of the game's window,
# which is how docks tie the window to its launcher.
set(TIRREL_APP_ID org.tirrel.Tirrel)
set(TIRREL_MAINTAINER "The Tirrel developers <developers@tirrel.org>")
# The day this version was released, in two spellings (AppStream and manual page; Debian).
set(TIRREL_RELEASE_DATE 2026-12-13)
set(TIRREL_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")


set(tirrel_packaging_source ${CMAKE_CURRENT_LIST_DIR})
set(tirrel_packaging_output ${PROJECT_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_NAME tirrel)
set(CPACK_PACKAGE_VENDOR ${TIRREL_PUBLISHER})
set(CPACK_PACKAGE_CONTACT ${TIRREL_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five in a row against the computer")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(TARGET tirrel AND NOT WIN32)
    # The window's class and application id, set by the SDL display backend.
    if(TARGET tirrel_display_sdl)
        target_compile_definitions(tirrel_display_sdl PRIVATE TIRREL_WINDOW_CLASS="${TIRREL_APP_ID}")
    endif()

    set(out ${tirrel_packaging_output})
    configure_file(${tirrel_packaging_source}/tirrel.desktop.in ${out}/${TIRREL_APP_ID}.desktop @ONLY)
    configure_file(${tirrel_packaging_source}/tirrel.metainfo.xml.in ${out}/${TIRREL_APP_ID}.metainfo.xml @ONLY)
    configure_file(${tirrel_packaging_source}/tirrel.6.in ${out}/tirrel.6 @ONLY)
    configure_file(${tirrel_packaging_source}/pbrain-tirrel.6.in ${out}/pbrain-tirrel.6 @ONLY)
    configure_file(${tirrel_packaging_source}/changelog.in ${out}/changelog @ONLY)

    # The manual page and the changelog, compressed as Debian keeps them (gzip -9, without
    # the file's name and time, so the same sources give the same bytes).
    find_program(TIRREL_GZIP gzip REQUIRED)
    set(compressed)
    foreach(file tirrel.6 pbrain-tirrel.6 changelog)
        add_custom_command(
            OUTPUT ${out}/${file}.gz
            COMMAND ${TIRREL_GZIP} -9nkf ${out}/${file}
            DEPENDS ${out}/${file}
            VERBATIM)
        list(APPEND compressed ${out}/${file}.gz)
    endforeach()

    # The icon at the desktops' usual sizes, drawn by the program that draws the Windows icon.
    add_executable(tirrel_icon_generator ${PROJECT_SOURCE_DIR}/resources/icon_generator.cpp)
    target_include_directories(tirrel_icon_generator PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(tirrel_icon_generator PRIVATE tirrel_warnings)
    set(TIRREL_ICON_SIZES 16 22 24 32 48 64 128 256)
    set(icons)
    foreach(size IN LISTS TIRREL_ICON_SIZES)
        set(icon ${out}/icons/${size}x${size}/${TIRREL_APP_ID}.png)
        add_custom_command(
            OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons/${size}x${size}
            COMMAND tirrel_icon_generator --png ${size} ${icon}
            DEPENDS tirrel_icon_generator
            VERBATIM)
        list(APPEND icons ${icon})
        install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(tirrel_desktop_files ALL DEPENDS ${compressed} ${icons})

    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/tirrel)
    # The game, and its computer player as a brain for tournament managers.
    install(TARGETS tirrel pbrain-tirrel RUNTIME DESTINATION ${TIRREL_INSTALL_GAMEDIR})
    install(FILES ${out}/${TIRREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${out}/${TIRREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${out}/tirrel.6.gz ${out}/pbrain-tirrel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${out}/changelog.gz
            DESTINATION ${docdir})
    install(FILES ${tirrel_packaging_source}/copyright DESTINATION ${docdir})

    # The Debian package. Its dependencies are those of the libraries the game links
    # (dpkg-shlibdeps). The game's glyphs are built into it: it needs no font.
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TIRREL_MAINTAINER})
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
    # The long description, in lines of at most 80 characters; CPack puts the summary first.
    string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Tirrel is a game of five in a row against the computer. You play the crosses,"
        "the computer plays the noughts, and whoever first has five marks in an unbroken"
        "line across, down or along a diagonal wins."
        ""
        "Play on a small 10 x 10 board for a quick game or on the large 20 x 20 board,"
        "against an average or a strong opponent. The computer answers every move at"
        "once and shows its latest move in blue.")
elseif(TARGET tirrel AND WIN32)
    # Text files for Windows players, with the line ends Windows' own editors expect.
    function(tirrel_windows_text source destination)
        file(READ ${source} text)
        string(CONFIGURE "${text}" text @ONLY)
        string(REPLACE "\r\n" "\n" text "${text}")
        string(REPLACE "\n" "\r\n" text "${text}")
        # Written beside and copied only when changed, so the package is remade only then.
        file(WRITE ${destination}.new "${text}")
        configure_file(${destination}.new ${destination} COPYONLY)
    endfunction()
    tirrel_windows_text(${tirrel_packaging_source}/README-windows.txt ${tirrel_packaging_output}/README.txt)
    tirrel_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${tirrel_packaging_output}/LICENSE.txt)

    install(TARGETS tirrel pbrain-tirrel RUNTIME DESTINATION .)
    install(FILES ${tirrel_packaging_output}/README.txt ${tirrel_packaging_output}/LICENSE.txt DESTINATION .)

    # The installer: the files of the zip, stripped alike, staged by an install of this build,
    # with the icon of tirrel.exe for the Start menu and the list of installed programs.
    find_program(TIRREL_WIXL wixl)
    if(TIRREL_WIXL)
        set(stage ${tirrel_packaging_output}/msi-files)
        set(msi ${PROJECT_BINARY_DIR}/tirrel-${PROJECT_VERSION}-windows-x86_64.msi)
        set(icon ${PROJECT_BINARY_DIR}/resources/tirrel.ico)
        add_custom_command(
            OUTPUT ${msi}
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
            COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage} --strip
            COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DFILES=${stage} -DICON=${icon}
                    -DOUTPUT=${msi} -DPUBLISHER=${TIRREL_PUBLISHER} -DWIXL=${TIRREL_WIXL}
                    -P ${tirrel_packaging_source}/msi.cmake
            DEPENDS tirrel pbrain-tirrel ${icon}
                    ${tirrel_packaging_output}/README.txt ${tirrel_packaging_output}/LICENSE.txt
                    ${tirrel_packaging_source}/msi.cmake ${tirrel_packaging_source}/tirrel.wxs.in
            COMMENT "Building the installer tirrel-${PROJECT_VERSION}-windows-x86_64.msi"
            VERBATIM)
        add_custom_target(tirrel_msi DEPENDS ${msi})
    endif()

    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME tirrel-${PROJECT_VERSION}-windows-x86_64)
endif()

include(CPack)
