# Desktop integration (entry, icons, AppStream metadata) and the Debian package; included by the top CMakeLists.

set(ZIBBIT_APP_ID io.github.zibbit.Zibbit)
# The date of the release named by PROJECT_VERSION; the two change together.
set(ZIBBIT_RELEASE_DATE 2026-12-22)
set(ZIBBIT_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/sprites/app_icon.svg)
set(ZIBBIT_ICON_SIZES 48 64 128 256)

# Icons are drawn at build time: rsvg-convert when the machine has it, else our own tool on SDL_image
# (-DZIBBIT_RSVG_CONVERT=OFF chooses the tool).
find_program(ZIBBIT_RSVG_CONVERT rsvg-convert)
if(NOT ZIBBIT_RSVG_CONVERT)
  add_executable(zibbit_svg_to_png packaging/svg_to_png.cpp)
  target_link_libraries(zibbit_svg_to_png PRIVATE PkgConfig::SDL2)
endif()

set(ZIBBIT_ICON_PNGS)
foreach(size ${ZIBBIT_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zibbit.png)
  if(ZIBBIT_RSVG_CONVERT)
    set(draw ${ZIBBIT_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${ZIBBIT_ICON_SVG})
  else()
    set(draw zibbit_svg_to_png ${ZIBBIT_ICON_SVG} ${size} ${png})
  endif()
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
                     COMMAND ${draw}
                     DEPENDS ${ZIBBIT_ICON_SVG} $<TARGET_NAME_IF_EXISTS:zibbit_svg_to_png>
                     COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND ZIBBIT_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zibbit_icons ALL DEPENDS ${ZIBBIT_ICON_PNGS})

# The first menu frames' pictures rasterised now for the default window and installed beside the resources,
# where the game reads them as a read-only cache level: the first launch after installing copies pixels.
set(ZIBBIT_PICTURES_AHEAD ${CMAKE_BINARY_DIR}/pictures)
file(GLOB ZIBBIT_PICTURE_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/sprites/*
     ${CMAKE_SOURCE_DIR}/resources/scenes/*.json)
add_custom_command(OUTPUT ${ZIBBIT_PICTURES_AHEAD}/.drawn
                   COMMAND ${CMAKE_SOURCE_DIR}/tools/draw_pictures_ahead.sh $<TARGET_FILE:zibbit>
                           ${CMAKE_SOURCE_DIR}/resources ${ZIBBIT_PICTURES_AHEAD}
                   DEPENDS zibbit ${ZIBBIT_PICTURE_INPUTS} ${CMAKE_SOURCE_DIR}/tools/draw_pictures_ahead.sh
                   COMMENT "Drawing the menu's pictures ahead" VERBATIM)
add_custom_target(zibbit_pictures_ahead ALL DEPENDS ${ZIBBIT_PICTURES_AHEAD}/.drawn)
install(DIRECTORY ${ZIBBIT_PICTURES_AHEAD}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zibbit/pictures
        PATTERN .drawn EXCLUDE)

configure_file(packaging/${ZIBBIT_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ZIBBIT_APP_ID}.metainfo.xml @ONLY)

install(FILES ${ZIBBIT_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME zibbit.svg)
install(FILES packaging/zibbit.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${ZIBBIT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# `cpack -G DEB`: the runtime libraries the binary links and the fonts the text renderer falls back through.
set(CPACK_PACKAGE_NAME zibbit)
set(CPACK_PACKAGE_VENDOR "The Zibbit developers")
set(CPACK_PACKAGE_CONTACT "The Zibbit developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PACKAGE_DESCRIPTION "Answer sums as the question boxes fall, and keep the robot away from the laser.")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0, libopenal1, \
libvorbisfile3, libbox2d2, libpugixml1v5, libunibreak1, libsqlite3-0, libespeak-ng1, espeak-ng-data, fonts-sil-andika, fonts-mplus, fonts-nanum, fonts-wqy-microhei, fonts-opendyslexic")
include(CPack)
