find_package(glm REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(GLEW REQUIRED)

add_library(qvs_dependencies INTERFACE)
target_link_libraries(qvs_dependencies INTERFACE glm::glm OpenGL::GL OpenGL::GLU OpenGL::EGL GLEW::GLEW)
