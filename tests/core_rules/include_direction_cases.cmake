cmake_minimum_required(VERSION 3.25)
# The layer rule must refuse each include against the direction and let the allowed ones pass:
# a small tree is written for each case and the rule is run on it.
#   -DRULE=<include_direction.cmake> -DWORK=<scratch folder>

# file | the include it holds | 1 when the rule must refuse it
set(cases
  "src/protocol/a.h|model/parameter_image.h|1"
  "src/protocol/b.h|link/send_queue.h|1"
  "src/protocol/c.h|protocol/send_data.h|0"
  "src/model/a.h|link/ktv_command.h|1"
  "src/model/b.cpp|presets/preset_file.h|1"
  "src/model/c.h|protocol/device_frame.h|0"
  "src/model/d.h|platform/os/tcp_socket.h|1"
  "src/link/a.h|presets/preset_file.h|1"
  "src/link/b.h|model/ktv_data.h|0"
  "src/link/c.h|controls/tab_ctrl.h|1"
  "src/link/e.cpp|files/file_bytes.h|0"
  "src/link/f.cpp|presets/preset_json_file.h|1"
  "src/platform/settings/c.cpp|files/file_bytes.h|0"
  "src/platform/os/d.cpp|files/file_bytes.h|0"
  "src/model/e.cpp|files/file_bytes.h|0"
  "src/protocol/d.cpp|files/file_bytes.h|0"
  "src/files/a.cpp|protocol/device_frame.h|1"
  "src/files/b.cpp|presets/preset_state.h|1"
  "src/link/g.cpp|presets/file_bytes.h|1"
  "src/presets/a.h|link/ktv_command.h|1"
  "src/presets/b.h|model/ktv_data.h|0"
  "src/core/a.cpp|link/link_state.h|0"
  "src/core/b.cpp|controls/tab_ctrl.h|1"
  "src/link/d.cpp|core/reset_all.h|1"
  "src/platform/os/a.h|link/ktv_command.h|1"
  "src/platform/os/b.h|link/transport.h|0"
  "src/platform/os/c.h|model/shared_state.h|1"
  "src/platform/settings/a.h|link/settings_store.h|0"
  "src/platform/settings/b.h|link/connection.h|1"
  "src/platform/gui/a.h|controls/tab_ctrl.h|1"
  "src/platform/gui/b.h|shell/main_view.h|1"
  "src/platform/gui/c.h|protocol/view_port.h|0"
  "src/controls/a.h|shell/main_view.h|1"
  "src/controls/b.h|output/output_panel.h|1"
  "src/controls/c.h|platform/gui/gdi.h|0"
  "src/output/a.h|input/input_panel.h|1"
  "src/input/a.h|output/output_panel.h|1"
  "src/output/b.h|controls/tab_ctrl.h|0"
  "src/shell/a.h|output/output_panel.h|0"
  "src/link/ui/a.h|link/ktv_command.h|0"
  "src/link/ui/b.h|shell/main_view.h|1"
  "tools/devsim/a.h|controls/tab_ctrl.h|1"
  "tools/devsim/b.h|model/default_image.h|0"
  "src/newfolder/a.h|model/ktv_data.h|1")

set(failed)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  list(GET parts 2 refuse)
  set(root ${WORK}/tree)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${file} "#pragma once\n#include <string>\n#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${RULE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(refuse AND (rc EQUAL 0 OR NOT err MATCHES "${file}"))
    list(APPEND failed "${file} including ${header} was let through")
  elseif(NOT refuse AND NOT rc EQUAL 0)
    list(APPEND failed "${file} including ${header} was refused: ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK}/tree)
if(failed)
  string(REPLACE ";" "\n" failed "${failed}")
  message(FATAL_ERROR "${failed}")
endif()
