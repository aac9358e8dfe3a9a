/*
 * Sends a set of uniform values to a GL program. For each uniform, install finds the location by
 * name, through the caller's map if there is one, and then picks the GL call by data type. The
 * glUniform calls act on the program in use, so the program must be current before install runs.
 */
#include <qvs/element/shader_program.h>

#include <qvs/driver/opengl/gl_utils.h>

#include <GL/glew.h>

namespace {

/// Sets an integer uniform of 1 to 3 values; 1 when GL reported no error.
int set_ints(GLint location, const qvArray<int>& v) {
    switch (v.size()) {
    case 1:
        glUniform1i(location, v[0]);
        break;
    case 2:
        glUniform2i(location, v[0], v[1]);
        break;
    case 3:
        glUniform3i(location, v[0], v[1], v[2]);
        break;
    // Other sizes send nothing and still count as success.
    default:
        return 1;
    }
    return qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
}

/// Floating uniforms get no GL check: a mismatch with the variable's type stays pending.
void set_floats(GLint location, const qvArray<double>& v) {
    const auto f = [&](int i) { return static_cast<GLfloat>(v[i]); };
    switch (v.size()) {
    case 1:
        glUniform1f(location, f(0));
        break;
    case 2:
        glUniform2f(location, f(0), f(1));
        break;
    case 3:
        glUniform3f(location, f(0), f(1), f(2));
        break;
    default:
        break;
    }
}

/// The matrix is held row by row, so GL transposes it.
int set_matrix(GLint location, const qvArray<double>& v) {
    if (v.size() != 16)
        return 1;
    GLfloat rows[16];
    for (int i = 0; i < 16; ++i)
        rows[i] = static_cast<GLfloat>(v[i]);
    // With GL_TRUE, v[3] ends up in row 0, column 3 of the shader's matrix.
    glUniformMatrix4fv(location, 1, GL_TRUE, rows);
    return qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
}

} // namespace

int qvSLPUniforms::install(unsigned int program, utStringcoSet& missing,
                           qvSLPUniformLocations* locations) const {
    for (const qvCHandle<qvSLPUniform>& uniform : the_uniforms) {
        const char* name = uniform->name().c_str();
        GLint location = -1;
        if (!locations) {
            location = glGetUniformLocation(program, name);
        } else if (const auto known = locations->find(name); known != locations->end()) {
            location = known->second;
        } else {
            location = glGetUniformLocation(program, name);
            // A location of -1 is kept too, so a missing name is looked up once but reported on
            // each call. Locations belong to one linked program, so the map must not serve
            // another.
            locations->emplace(name, location);
        }
        if (location == -1) {
            missing.add(uniform->name());
            continue;
        }
        switch (uniform->data_type()) {
        case qvSLP_UNIFORM_INT_DATA:
            // The first GL error ends the call, with earlier uniforms set and later ones not.
            if (!set_ints(location, uniform->ints()))
                return 0;
            break;
        case qvSLP_UNIFORM_DOUBLE_DATA:
            set_floats(location, uniform->doubles());
            break;
        case qvSLP_UNIFORM_MATRIX_DATA:
            if (!set_matrix(location, uniform->doubles()))
                return 0;
            break;
        }
    }
    return 1;
}
