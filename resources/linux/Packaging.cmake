# What `cmake --install` puts in place for a Linux desktop, and the Debian package CPack makes of it
# (`cpack -G DEB` in the build folder): the two programs, the desktop entry that also opens OFX and
# QFX statements, the icons, the statement MIME types, the AppStream metadata, the manual pages, the
# bash completion, the changelog and the copyright file; scripts/package-test.sh holds both to the
# same list of files and the package to lintian. Debian's triggers refresh the desktop, MIME and icon
# caches on install and removal.
include(GNUInstallDirs)
# Installing and packaging take what was built (scripts/package-test.sh builds the installed targets)
# instead of building every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(KESTRAVA_APP_ID com.veltrane.Kestrava)
set(KESTRAVA_LINUX_DIR ${CMAKE_CURRENT_LIST_DIR})

if(TARGET kestrava)
    install(TARGETS kestrava RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    # The hicolor PNG sizes are drawn by the program's own icon code; the SVG draws the same.
    add_executable(kestrava-icons ${CMAKE_SOURCE_DIR}/app/ui/icons/IconsMain.cpp ${CMAKE_SOURCE_DIR}/app/ui/AppIcon.cpp)
    target_include_directories(kestrava-icons PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(kestrava-icons PRIVATE Qt6::Gui)
    set(KESTRAVA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
    add_custom_command(OUTPUT ${KESTRAVA_ICON_DIR}/hicolor/256x256/apps/${KESTRAVA_APP_ID}.png
        COMMAND kestrava-icons ${KESTRAVA_ICON_DIR}
        DEPENDS kestrava-icons
        COMMENT "Drawing the hicolor icons")
    add_custom_target(kestrava-icon-files ALL DEPENDS ${KESTRAVA_ICON_DIR}/hicolor/256x256/apps/${KESTRAVA_APP_ID}.png)
    install(DIRECTORY ${KESTRAVA_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    install(FILES ${KESTRAVA_LINUX_DIR}/${KESTRAVA_APP_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${KESTRAVA_LINUX_DIR}/${KESTRAVA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${KESTRAVA_LINUX_DIR}/${KESTRAVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The manual pages and the changelog, compressed as Debian wants them (gzip -9n: no name or time
# stamp, so that the same text gives the same bytes); the copyright file beside the changelog.
set(KESTRAVA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrava)
set(KESTRAVA_GZIP_DIR ${CMAKE_BINARY_DIR}/gz)
set(KESTRAVA_GZIP_FILES)
function(kestrava_gzip source name)
    set(output ${KESTRAVA_GZIP_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRAVA_GZIP_DIR}
        COMMAND sh -c "gzip -9nc '${source}' >'${output}'"
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    set(KESTRAVA_GZIP_FILES ${KESTRAVA_GZIP_FILES} ${output} PARENT_SCOPE)
endfunction()
kestrava_gzip(${CMAKE_BINARY_DIR}/cli/kestrava-cli.1 kestrava-cli.1)
install(FILES ${KESTRAVA_GZIP_DIR}/kestrava-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET kestrava)
    configure_file(${KESTRAVA_LINUX_DIR}/kestrava.1 ${CMAKE_BINARY_DIR}/man/kestrava.1 @ONLY)
    kestrava_gzip(${CMAKE_BINARY_DIR}/man/kestrava.1 kestrava.1)
    install(FILES ${KESTRAVA_GZIP_DIR}/kestrava.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
kestrava_gzip(${KESTRAVA_LINUX_DIR}/changelog changelog)
install(FILES ${KESTRAVA_GZIP_DIR}/changelog.gz ${KESTRAVA_LINUX_DIR}/copyright DESTINATION ${KESTRAVA_DOC_DIR})
add_custom_target(kestrava-compressed-docs ALL DEPENDS ${KESTRAVA_GZIP_FILES})
add_dependencies(kestrava-compressed-docs kestrava-cli-manual)

# The statement types, written from the same text the program installs for one user.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/mime/kestrava-statements.xml
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/mime
    COMMAND kestrava-cli-docs mime ${CMAKE_BINARY_DIR}/mime/kestrava-statements.xml
    DEPENDS kestrava-cli-docs
    COMMENT "Writing the statement MIME types")
add_custom_target(kestrava-mime-file ALL DEPENDS ${CMAKE_BINARY_DIR}/mime/kestrava-statements.xml)
install(FILES ${CMAKE_BINARY_DIR}/mime/kestrava-statements.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrava)
set(CPACK_PACKAGE_VENDOR Veltrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "envelope budgeting for the household")
# The extended description goes below the summary; CPack indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kestrava keeps a household's accounts and divides the income into envelopes:\naccount books with running balances, a monthly budget, scheduled transactions,\nimport of OFX/QFX bank statements and QIF files, reports and graphs, and the\ncommand-line tool kestrava-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The address also signs resources/linux/changelog; a distribution's maintainer sets their own.
set(KESTRAVA_MAINTAINER "Kestrava developers <kestrava@veltrane.com>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESTRAVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.veltrane.com/kestrava/")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from dpkg-shlibdeps; Qt's window-system plugins are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils, desktop-file-utils, shared-mime-info, libfile-mimeinfo-perl")
include(CPack)
