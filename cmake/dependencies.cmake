find_package(glm REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(GLEW REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(cairo REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(freetype REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(fontconfig REQUIRED IMPORTED_TARGET fontconfig)

add_library(qvs_dependencies INTERFACE)
target_link_libraries(qvs_dependencies INTERFACE glm::glm OpenGL::GL OpenGL::GLU OpenGL::EGL GLEW::GLEW
                      PkgConfig::cairo PkgConfig::freetype PkgConfig::fontconfig)
