# hideout_library(<name> [DEPS <library>...] [LINK <target>...])
#
# Declares hideout_<name>, the static library of one engine module or one game folder: every .cpp
# under the folder <name> beside the calling CMakeLists.txt (or, when the list lives in the
# library's own folder, under that folder). DEPS are the libraries it uses (each declared before
# it, so the graph is built from the bottom up and has no cycle); LINK are outside targets. A game
# folder may also use every engine module.
#
# The build checks the include direction (cmake/layer_check.cpp, before anything compiles): a
# file may include headers of its own library and of the libraries its DEPS reach, however
# indirectly, and nothing else of engine/ or game/.
set_property(GLOBAL PROPERTY HIDEOUT_LIBRARIES "")
set_property(GLOBAL PROPERTY HIDEOUT_ENGINE_MODULES "")

function(hideout_library name)
  cmake_parse_arguments(L "" "" "DEPS;LINK" ${ARGN})
  get_filename_component(here ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  elseif(here STREQUAL name)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    message(FATAL_ERROR "hideout_library(${name}): no folder ${name} in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
  string(REGEX MATCH "^[^/]+" group ${folder})

  set(reach "")
  foreach(dep ${L_DEPS})
    get_property(declared GLOBAL PROPERTY HIDEOUT_LIBRARY_${dep}_FOLDER SET)
    if(NOT declared)
      message(FATAL_ERROR "hideout_library(${name}): '${dep}' is not declared before it; libraries are "
                          "declared from the bottom up")
    endif()
    get_property(depReach GLOBAL PROPERTY HIDEOUT_LIBRARY_${dep}_REACH)
    list(APPEND reach ${dep} ${depReach})
  endforeach()
  if(group STREQUAL "game")
    get_property(engine GLOBAL PROPERTY HIDEOUT_ENGINE_MODULES)
    list(APPEND reach ${engine})
  endif()
  list(REMOVE_DUPLICATES reach)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(hideout_${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/engine/module_anchor.cpp)
  foreach(dep ${L_DEPS})
    target_link_libraries(hideout_${name} PUBLIC hideout_${dep})
  endforeach()
  if(group STREQUAL "game")
    target_link_libraries(hideout_${name} PUBLIC hideout_engine)
  endif()
  target_link_libraries(hideout_${name} PUBLIC hideout_engine_base ${L_LINK})
  target_precompile_headers(hideout_${name} REUSE_FROM hideout_pch)
  add_dependencies(hideout_${name} hideout_layers)

  set_property(GLOBAL PROPERTY HIDEOUT_LIBRARY_${name}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY HIDEOUT_LIBRARY_${name}_REACH "${reach}")
  set_property(GLOBAL APPEND PROPERTY HIDEOUT_LIBRARIES ${name})
  if(group STREQUAL "engine")
    set_property(GLOBAL APPEND PROPERTY HIDEOUT_ENGINE_MODULES ${name})
  endif()
endfunction()

# The include-direction check of every declared library, as a target they all depend on. Call
# once, after every library is declared.
function(hideout_layer_check)
  get_property(libraries GLOBAL PROPERTY HIDEOUT_LIBRARIES)
  set(manifest "")
  set(watched "")
  foreach(name ${libraries})
    get_property(folder GLOBAL PROPERTY HIDEOUT_LIBRARY_${name}_FOLDER)
    get_property(reach GLOBAL PROPERTY HIDEOUT_LIBRARY_${name}_REACH)
    list(JOIN reach " " reachText)
    string(APPEND manifest "library ${name} ${folder} ${reachText}\n")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND watched ${files})
  endforeach()
  set(manifestFile ${CMAKE_BINARY_DIR}/hideout_layers.txt)
  file(CONFIGURE OUTPUT ${manifestFile} CONTENT "${manifest}")

  add_executable(hideout-layer-check ${CMAKE_SOURCE_DIR}/cmake/layer_check.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/hideout_layers.ok)
  add_custom_command(OUTPUT ${stamp}
    COMMAND hideout-layer-check ${manifestFile} ${CMAKE_SOURCE_DIR} ${stamp}
    DEPENDS hideout-layer-check ${manifestFile} ${watched}
    COMMENT "Checking that every include follows the declared library dependencies"
    VERBATIM)
  add_custom_target(hideout_layers DEPENDS ${stamp})
endfunction()
