# Installs the build into a fresh prefix and checks the tree a desktop needs: the program, the
# udev rule, the freedesktop entry (desktop-file-validate must accept it) and the icon in every
# size of the hicolor theme, and nothing else.
# Arguments: BUILD (the build folder), WORK (a scratch folder), SIZES (icon sizes, ;-separated).
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(expected bin/voxa218k lib/udev/rules.d/70-voxa218k.rules share/applications/voxa218k.desktop)
foreach(size IN LISTS SIZES)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/voxa218k.png)
endforeach()
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed tree differs\n  installed: ${installed}\n  expected:  ${expected}")
endif()

execute_process(COMMAND test -x ${prefix}/bin/voxa218k RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bin/voxa218k is not executable")
endif()

# Each icon is a PNG of its folder's size (the header's IHDR width and height).
foreach(size IN LISTS SIZES)
  set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/voxa218k.png)
  file(READ ${icon} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 8 width)
  string(SUBSTRING "${head}" 40 8 height)
  math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" want "${want}")
  string(LENGTH "${want}" n)
  while(n LESS 8)
    string(PREPEND want "0")
    math(EXPR n "${n} + 1")
  endwhile()
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width STREQUAL want OR NOT height STREQUAL want)
    message(FATAL_ERROR "${icon} is not a ${size} x ${size} PNG (${head})")
  endif()
endforeach()

# The entry starts the installed program by name and names the installed icon.
set(entry ${prefix}/share/applications/voxa218k.desktop)
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=voxa218k" OR NOT icon STREQUAL "Icon=voxa218k")
  message(FATAL_ERROR "the entry does not start voxa218k with its icon: ${exec} ${icon}")
endif()
find_program(validate desktop-file-validate)
if(NOT validate)
  message(FATAL_ERROR "desktop-file-validate is missing (scripts/deps.sh installs desktop-file-utils)")
endif()
execute_process(COMMAND ${validate} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
endif()

# The rule opens the amplifier's HID interface (vendor 0483, product 5750) to the logged-in user.
file(READ ${prefix}/lib/udev/rules.d/70-voxa218k.rules rule)
if(NOT rule MATCHES "ATTRS\\{idVendor\\}==\"0483\"" OR NOT rule MATCHES "ATTRS\\{idProduct\\}==\"5750\""
   OR NOT rule MATCHES "TAG\\+=\"uaccess\"")
  message(FATAL_ERROR "the udev rule does not name the amplifier: ${rule}")
endif()
