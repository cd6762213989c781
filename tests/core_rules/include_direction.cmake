cmake_minimum_required(VERSION 3.25)
# Includes follow the layers: protocol <- model <- link and presets (the Qt-free core), then the
# platform and the UI on top. A file may include its own folder and what its layer lists below;
# anything else is an include against the direction and fails the test.
#
# A layer is a folder below src/ (or tools/devsim); the longest matching folder names the layer
# of both the including file and the included header.

# Core layers: the folders each may include besides its own. The ground floor is the one
# whole-file module (reads that never block, writes that never leave a file half made): it
# includes nothing of the program, and every layer that keeps a file of its own may use it.
set(allow_files "")
set(allow_protocol files)
set(allow_model files protocol)
set(allow_link files protocol model)
set(allow_presets files protocol model)
# The top of the core: what spans every core layer (ResetAll).
set(allow_core files protocol model link presets)
# The OS services and the settings file implement the core's interfaces and include nothing else
# of it.
set(allow_platform/os files protocol)
set(allow_platform/settings files protocol)
set(os_interfaces
  link/hid_backend.h link/link_clock.h link/net_probe.h link/serial_device.h link/serial_scan.h
  link/settings_store.h link/transport.h)
# The one whole-file module (reads that never block, writes that never leave a file half made)
# includes nothing of the core; every layer that keeps a file of its own uses it.
set(file_module files/file_bytes.h)
set(file_module_users link platform/os platform/settings)
# The settings file's text is read and printed by the core, so that the fuzz targets reach it.
set(settings_interfaces link/settings_text.h)
# The simulated device speaks the protocol and starts from a model image.
set(allow_devsim protocol model link)

# Upper layers: the folders each must not include.
set(ui_tops shell output input app link/ui presets/ui)
set(deny_platform/gui controls resources ${ui_tops} devsim)
set(deny_resources ${ui_tops} devsim)
set(deny_controls ${ui_tops} devsim)
set(deny_output input app devsim)
set(deny_input output app devsim)
set(deny_shell app devsim)
set(deny_link/ui app devsim shell output input)
set(deny_presets/ui app devsim shell output input)
set(deny_app devsim)

set(layers
  files protocol model link/ui link presets/ui presets core platform/os platform/settings platform/gui resources
  controls
  output input shell app devsim)

# The layer a path below src/ or tools/ belongs to (the longest listed folder it lies in), or "".
function(layer_of path out)
  set(found "")
  foreach(l IN LISTS layers)
    string(LENGTH "${l}" n)
    string(LENGTH "${found}" m)
    if((path STREQUAL l OR path MATCHES "^${l}/") AND n GREATER m)
      set(found ${l})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/devsim/*.h ${ROOT}/tools/devsim/*.cpp)
set(bad)
set(checked 0)
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel ${ROOT} ${f})
  string(REGEX REPLACE "^(src|tools)/" "" rel "${rel}")
  layer_of("${rel}" from)
  if(from STREQUAL "")
    list(APPEND bad "${f}: lies in no known layer (add its folder to the layer list)")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()   # a header beside the file
    endif()
    math(EXPR checked "${checked} + 1")
    layer_of("${header}" to)
    if(to STREQUAL from)
      continue()
    endif()
    set(ok TRUE)
    if(DEFINED allow_${from})
      # Core layers list what they may use; an unknown folder counts as not allowed.
      if(NOT to IN_LIST allow_${from})
        set(ok FALSE)
      endif()
      if(from MATCHES "^platform/(os|settings)$" AND header IN_LIST os_interfaces)
        set(ok TRUE)
      endif()
      if(from STREQUAL "platform/settings" AND header IN_LIST settings_interfaces)
        set(ok TRUE)
      endif()
    elseif(DEFINED deny_${from})
      if(to IN_LIST deny_${from})
        set(ok FALSE)
      endif()
    endif()
    if(NOT ok)
      if(to STREQUAL "")
        set(to "an unknown folder")
      endif()
      list(APPEND bad "${f}: ${from} includes ${header} (${to})")
    endif()
  endforeach()
endforeach()
if(bad)
  # One plain line each (a fatal message would wrap them).
  foreach(line IN LISTS bad)
    message("${line}")
  endforeach()
  list(LENGTH bad n)
  message(FATAL_ERROR "${n} includes against the layer direction")
endif()
message(STATUS "include direction: ${checked} includes checked")
