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

# The file finds its prefix from where it lies, so that the installed copy may move; the library
# folder may be two levels deep, as Debian's multiarch one is.
file(RELATIVE_PATH QVS_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" QVS_PC_TO_PREFIX "${QVS_PC_TO_PREFIX}")
configure_file(cmake/qvs.pc.in ${PROJECT_BINARY_DIR}/qvs.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qvs.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
