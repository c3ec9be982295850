find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

# glm ships a CMake config on Debian, but only as a header path; keep one imported target.
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(vorn_glm INTERFACE IMPORTED)
target_include_directories(vorn_glm INTERFACE "${GLM_INCLUDE_DIR}")
target_compile_definitions(vorn_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)

# Bullet's CMake config only sets variables; its pkg-config file gives a proper target.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour come without CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(vorn_recast INTERFACE IMPORTED)
target_include_directories(vorn_recast INTERFACE "${RECAST_INCLUDE_DIR}/recastnavigation")
target_link_libraries(vorn_recast INTERFACE ${RECAST_Recast_LIBRARY} ${RECAST_Detour_LIBRARY}
  ${RECAST_DetourCrowd_LIBRARY} ${RECAST_DetourTileCache_LIBRARY})
