find_package(glm REQUIRED)
find_package(OpenGL REQUIRED)

add_library(qvs_dependencies INTERFACE)
target_link_libraries(qvs_dependencies INTERFACE glm::glm OpenGL::GLU)
