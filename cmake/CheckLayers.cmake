# Checks that no #include in src/ reaches up a layer. Run as
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# Layers, lowest first; a file may include its own layer and the ones below it:
#   platform < core < calc < reports < forms < windows < app
# The command-line tools (tools/) may include platform, core, calc and reports only.
cmake_minimum_required(VERSION 3.21)

set(layer_platform 0)
set(layer_core 1)
set(layer_calc 2)
set(layer_reports 3)
set(layer_forms 4)
set(layer_windows 5)
set(layer_app 6)

# The layer of a source file, from its path below src/ (empty when not layered).
function(layer_of path out)
  string(REGEX MATCH "^[^/]+" folder "${path}")
  if(DEFINED layer_${folder})
    set(${out} ${layer_${folder}} PARENT_SCOPE)
  elseif(folder STREQUAL "tools")
    set(${out} tools PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
  layer_of("${source}" own)
  if(own STREQUAL "")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
    if(NOT EXISTS "${SOURCE_DIR}/${target}")
      continue()  # generated headers (ui_*.h, BuildSettings.h) and files beside the source
    endif()
    layer_of("${target}" theirs)
    if(theirs STREQUAL "")
      continue()
    endif()
    if(own STREQUAL "tools")
      if(theirs STREQUAL "tools" OR theirs LESS_EQUAL ${layer_reports})
        continue()
      endif()
    elseif(NOT theirs STREQUAL "tools" AND theirs LESS_EQUAL own)
      continue()
    endif()
    string(APPEND faults "  ${source} includes ${target}\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that reach up a layer:\n${faults}")
endif()
message(STATUS "No include reaches up a layer (${SOURCE_DIR}).")
