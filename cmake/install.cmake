# What `cmake --install` puts under its prefix: the versioned library, the public headers, a CMake
# package for find_package(qvs) with the target qvs::qvs, and a pkg-config file.
include(CMakePackageConfigHelpers)

set(QVS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qvs)

install(TARGETS qvs EXPORT qvsTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/qvs DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT qvsTargets NAMESPACE qvs:: DESTINATION ${QVS_CMAKE_DIR})

configure_package_config_file(cmake/qvsConfig.cmake.in ${PROJECT_BINARY_DIR}/qvsConfig.cmake
                              INSTALL_DESTINATION ${QVS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qvsConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qvsConfig.cmake ${PROJECT_BINARY_DIR}/qvsConfigVersion.cmake
        DESTINATION ${QVS_CMAKE_DIR})

configure_file(cmake/qvs.pc.in ${PROJECT_BINARY_DIR}/qvs.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qvs.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
