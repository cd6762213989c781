# Folders are globbed so that a new file needs no edit here; one library per layer.
find_package(Threads REQUIRED)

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
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${name} PRIVATE voxa_warnings)
endfunction()
