# Installation as a desktop program: the program, the udev rule that gives the logged-in user the
# amplifier's HID interface, the freedesktop entry and the icon in the hicolor theme's sizes (drawn
# at build time by voxa-icons from the program's own icon art).
include(GNUInstallDirs)

set_target_properties(voxa PROPERTIES OUTPUT_NAME voxa218k)

add_executable(voxa-icons tools/icons/main.cpp)
target_link_libraries(voxa-icons PRIVATE voxa_ui voxa_warnings)

set(VOXA_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_root ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files)
foreach(size IN LISTS VOXA_ICON_SIZES)
  list(APPEND icon_files ${icon_root}/${size}x${size}/apps/voxa218k.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:voxa-icons> ${icon_root} ${VOXA_ICON_SIZES}
  DEPENDS voxa-icons
  COMMENT "Drawing the program's icon")
add_custom_target(voxa_icons ALL DEPENDS ${icon_files})

install(TARGETS voxa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# udev reads its rules from lib/udev/rules.d below the prefix (no multiarch folder).
install(FILES dist/linux/70-voxa218k.rules DESTINATION lib/udev/rules.d)
install(FILES dist/linux/voxa218k.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${icon_root} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
