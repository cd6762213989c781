# Folders are globbed so that a new file needs no edit here; one library per layer.
find_package(Threads REQUIRED)

# A library compiles its files eight at a time, as one unit each (a unity build): most of a file's
# compile time goes to parsing the standard library's and Qt's headers (a core file of sixty lines
# reads some 80,000 lines of them), and a batch parses them once for eight files, in a third to a
# fifth of the time of eight compiles. The files of a batch share one unit, so the names a file
# keeps to itself (static, unnamed namespace) must differ from those of the other files of its
# library, or the build fails. A file listed here is compiled alone: it keeps a name that another
# file has too, or gcc warns on it only within a batch (preset_json_file.cpp: a bound it cannot
# rule out; messages.cpp: a member of a type of another file's unnamed namespace).
# VOXA_UNITY=OFF compiles every file alone, as a check that each includes what it uses.
option(VOXA_UNITY "Compile each library's files in batches" ON)
set(VOXA_UNITY_ALONE
  src/controls/gridctrl.cpp
  src/controls/response_graph.cpp
  src/controls/skin_button.cpp
  src/files/scratch_folder.cpp
  src/input/input_source.cpp
  src/input/mix_art.cpp
  src/link/firmware_update.cpp
  src/link/hid_link.cpp
  src/link/parameter_transfers.cpp
  src/link/serial_port.cpp
  src/link/transfer_worker.cpp
  src/model/frame_builders.cpp
  src/model/input_focus_ring.cpp
  src/model/link_groups.cpp
  src/model/mix_tables.cpp
  src/model/names.cpp
  src/model/output_focus_ring.cpp
  src/model/position_menu.cpp
  src/model/speaker_positions.cpp
  src/output/level_delay_dlg.cpp
  src/output/output_bands.cpp
  src/output/output_dlg.cpp
  src/output/re_map_dlg.cpp
  src/platform/gui/messages.cpp
  src/platform/os/serial_port.cpp
  src/platform/os/tcp_socket.cpp
  src/presets/machine_presets.cpp
  src/presets/parameter_table.cpp
  src/presets/preset_commands.cpp
  src/presets/preset_headers.cpp
  src/presets/preset_json_file.cpp
  src/presets/ui/add_set_dlg.cpp
  src/presets/ui/list_ctrl_cl.cpp
  src/presets/ui/load_save_dlg.cpp
  src/resources/gui_objects.cpp
  src/resources/level_delay_template.cpp
  src/resources/skin_channel_line.cpp
  src/resources/skin_controls.cpp
  src/resources/skin_input.cpp
  src/resources/skin_input_panel.cpp
  src/resources/skin_level_delay.cpp
  src/resources/skin_main_window.cpp
  src/resources/skin_output.cpp
  src/resources/skin_text.cpp
  src/resources/skin_tiles.cpp
  src/resources/view_skins.cpp
  src/shell/adv_seting.cpp
  src/shell/command_line.cpp
  src/shell/cur_sys_dlg.cpp
  src/shell/def_source_dlg.cpp
  src/shell/display_dlg.cpp
  src/shell/gain_dlg.cpp
  src/shell/init_dlg.cpp
  src/shell/message_box_rules.cpp
  src/shell/tuner_view.cpp
  src/shell/version_dlg.cpp
  tools/devsim/sim_stream.cpp)
list(TRANSFORM VOXA_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${VOXA_UNITY_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# Batches the files of a library made in the calling folder.
function(voxa_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VOXA_UNITY})
  get_target_property(sources ${target} SOURCES)
  # A file's "using namespace" would reach the files after it in its batch.
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      file(STRINGS ${source} using REGEX "^using namespace" LIMIT_COUNT 1)
      if(using)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

function(voxa_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${ex}(/|$)")
  endforeach()
  set(placeholder ${CMAKE_BINARY_DIR}/empty/${name}_empty.cpp)
  # Written only when its text changes: a rewrite at every configure would rebuild the object and
  # relink every library and everything linked with them.
  file(CONFIGURE OUTPUT ${placeholder} CONTENT "// an empty layer still links\n")
  add_library(${name} STATIC ${sources} ${placeholder})
  voxa_unity(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${name} PRIVATE voxa_warnings)
endfunction()
