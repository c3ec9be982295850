# The installable package: the libraries, their headers under include/vorn/ (engine/...,
# core/...), and a CMake package so that another project can
#   find_package(Vorn REQUIRED)
#   target_link_libraries(app PRIVATE vorn::core)
# Every vorn_add_library() target is in the export set already.
include(CMakePackageConfigHelpers)

set(VORN_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Vorn")

install(EXPORT VornTargets NAMESPACE vorn:: DESTINATION "${VORN_INSTALL_CMAKEDIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/VornConfig.cmake.in"
  "${CMAKE_CURRENT_BINARY_DIR}/VornConfig.cmake" INSTALL_DESTINATION "${VORN_INSTALL_CMAKEDIR}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/VornConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/VornConfig.cmake" "${CMAKE_CURRENT_BINARY_DIR}/VornConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/VornDependencies.cmake"
        DESTINATION "${VORN_INSTALL_CMAKEDIR}")
