# The third-party libraries the Vorn targets link. The build includes this file, and so
# does an installed Vorn's VornConfig.cmake, so a project that finds Vorn gets the same
# targets under the same names.

# Inside a package configuration file a missing dependency makes the package not found
# (with the reason); in the build it is an error.
if(CMAKE_FIND_PACKAGE_NAME)
  include(CMakeFindDependencyMacro)
endif()
macro(vorn_find_dependency)
  if(CMAKE_FIND_PACKAGE_NAME)
    find_dependency(${ARGN})
  else()
    find_package(${ARGN} REQUIRED)
  endif()
endmacro()
macro(vorn_dependency_missing what)
  if(CMAKE_FIND_PACKAGE_NAME)
    set(${CMAKE_FIND_PACKAGE_NAME}_NOT_FOUND_MESSAGE "${what} not found")
    set(${CMAKE_FIND_PACKAGE_NAME}_FOUND FALSE)
    return()
  else()
    message(FATAL_ERROR "${what} not found")
  endif()
endmacro()

vorn_find_dependency(PkgConfig)
vorn_find_dependency(Threads)
vorn_find_dependency(SQLite3)
vorn_find_dependency(nlohmann_json 3.10)

# Bullet's CMake config only sets variables; its pkg-config file gives a proper target.
if(NOT TARGET PkgConfig::BULLET)
  pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
  if(NOT BULLET_FOUND)
    vorn_dependency_missing("Bullet (pkg-config module bullet)")
  endif()
endif()

# glm ships a CMake config on Debian, but only as a header path; keep one imported target.
if(NOT TARGET vorn::glm)
  find_path(VORN_GLM_INCLUDE_DIR glm/glm.hpp)
  if(NOT VORN_GLM_INCLUDE_DIR)
    vorn_dependency_missing("glm (glm/glm.hpp)")
  endif()
  add_library(vorn::glm INTERFACE IMPORTED)
  target_include_directories(vorn::glm INTERFACE "${VORN_GLM_INCLUDE_DIR}")
  target_compile_definitions(vorn::glm INTERFACE GLM_ENABLE_EXPERIMENTAL)
endif()

# Recast/Detour come without CMake or pkg-config files.
if(NOT TARGET vorn::recast)
  find_path(VORN_RECAST_INCLUDE_DIR recastnavigation/Recast.h)
  set(recast_libraries)
  foreach(lib Recast Detour DetourCrowd DetourTileCache)
    find_library(VORN_RECAST_${lib}_LIBRARY ${lib})
    if(NOT VORN_RECAST_${lib}_LIBRARY)
      vorn_dependency_missing("Recast/Detour (library ${lib})")
    endif()
    list(APPEND recast_libraries "${VORN_RECAST_${lib}_LIBRARY}")
  endforeach()
  if(NOT VORN_RECAST_INCLUDE_DIR)
    vorn_dependency_missing("Recast/Detour (recastnavigation/Recast.h)")
  endif()
  add_library(vorn::recast INTERFACE IMPORTED)
  target_include_directories(vorn::recast INTERFACE "${VORN_RECAST_INCLUDE_DIR}/recastnavigation")
  target_link_libraries(vorn::recast INTERFACE ${recast_libraries})
  unset(recast_libraries)
endif()
