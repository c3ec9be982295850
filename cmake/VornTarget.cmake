# Library targets of the layer folders. Every folder of core/ (and later of modules/,
# analytics/, game/) is one library, declared in one line:
#
#   vorn_library(merge DEPS vorn::core)                    # modules/merge/CMakeLists.txt
#   vorn_library(orm DIR orm DEPS vorn::base vorn::engine_storage)   # core/CMakeLists.txt
#
# DEPS are the targets the folder's headers and sources use, and nothing else: the
# layering check (VornLayers.cmake) holds every include to them and every link to the
# layer rules. Sources are collected from the folder, so a new node type is a new
# header/source pair and nothing else.

include(GNUInstallDirs)

# Headers install under include/vorn/, keeping their engine/... and core/... paths.
set(VORN_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/vorn")

# The layer of a folder: its top folder, except that core/base is below the rest of core.
function(vorn_layer_of dir out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
  if(rel MATCHES "^core/base(/|$)")
    set(layer "core/base")
  else()
    string(REGEX REPLACE "/.*" "" layer "${rel}")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Puts a target under the layering check: it belongs to `layer`, and its sources and
# headers may include only what it links.
function(vorn_layer target layer)
  set_property(TARGET ${target} PROPERTY VORN_LAYER "${layer}")
  set_property(GLOBAL APPEND PROPERTY VORN_CHECKED_TARGETS ${target})
endfunction()

# Declares the headers among `files` as the target's public header set (installed with it)
# and adds the source root to its include path.
function(vorn_header_set target)
  set(headers ${ARGN})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  if(NOT headers)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS "${PROJECT_SOURCE_DIR}" FILES ${headers})
endfunction()

# A library of the product: `vorn_<name>`, known in the tree and to installed users as
# `vorn::<name>`, exported in the Vorn package.
function(vorn_add_library name)
  cmake_parse_arguments(ARG "" "LAYER" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(target vorn_${name})
  set(sources ${ARG_SOURCES})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    vorn_warnings(${target})
  else()
    # A folder of headers only.
    add_library(${target} INTERFACE)
    target_compile_features(${target} INTERFACE cxx_std_20)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
  add_library(vorn::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  vorn_header_set(${target} ${ARG_SOURCES})
  vorn_layer(${target} "${ARG_LAYER}")
  set_property(GLOBAL APPEND PROPERTY VORN_LIBRARIES ${target})
  install(TARGETS ${target} EXPORT VornTargets
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    FILE_SET HEADERS DESTINATION "${VORN_INSTALL_INCLUDEDIR}")
endfunction()

# One library per folder: every .cpp and .h under DIR (default: the current folder).
function(vorn_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  get_filename_component(dir "${ARG_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  vorn_layer_of("${dir}" layer)
  vorn_add_library(${name} LAYER "${layer}" SOURCES ${files} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY VORN_LIBRARY_DIRS "${dir}")
endfunction()

# A folder of `layer_dir` with sources that no vorn_library() line claims would build into
# nothing and fail at link time. It gets a library linking everything declared before it,
# and a warning asking for its own line with the targets it really uses.
function(vorn_claim_folders layer_dir)
  get_property(claimed GLOBAL PROPERTY VORN_LIBRARY_DIRS)
  get_property(libraries GLOBAL PROPERTY VORN_LIBRARIES)
  vorn_layer_of("${layer_dir}" layer)
  set(everything)
  foreach(library ${libraries})
    get_target_property(library_layer ${library} VORN_LAYER)
    if(library_layer STREQUAL layer OR library_layer STREQUAL "core/base" OR library_layer STREQUAL "engine")
      list(APPEND everything ${library})
    endif()
  endforeach()
  file(GLOB children LIST_DIRECTORIES true "${layer_dir}/*")
  foreach(child ${children})
    if(NOT IS_DIRECTORY "${child}" OR child IN_LIST claimed)
      continue()
    endif()
    file(GLOB_RECURSE files "${child}/*.cpp" "${child}/*.h")
    if(NOT files)
      continue()
    endif()
    get_filename_component(name "${child}" NAME)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${child}")
    message(WARNING "${rel}/ has sources but no vorn_library() line; it links everything for now. "
                    "Declare it with the targets it uses, e.g. vorn_library(${name} DIR ${name} DEPS vorn::base)")
    vorn_library(${name} DIR "${child}" DEPS ${everything})
  endforeach()
endfunction()

# Every library declared so far in `layer` (core/base counts as part of core).
function(vorn_layer_libraries layer out)
  get_property(libraries GLOBAL PROPERTY VORN_LIBRARIES)
  set(members)
  foreach(library ${libraries})
    get_target_property(library_layer ${library} VORN_LAYER)
    if(library_layer STREQUAL layer OR library_layer MATCHES "^${layer}/")
      list(APPEND members vorn::${library})
    endif()
  endforeach()
  list(TRANSFORM members REPLACE "^vorn::vorn_" "vorn::")
  set(${out} ${members} PARENT_SCOPE)
endfunction()

function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()
