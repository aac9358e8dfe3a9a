/*
 * Builds GL programs from stored shader sources, selects them and keeps them for reuse. The
 * manager gives drivers whose canvases share display lists one common context, sets up GLEW and
 * passes each request on to that context. There a program is compiled and linked on first use,
 * kept with its shaders, generation and uniform locations, and rebuilt once the source store
 * reports another generation. An id of -1 stands for no context or no shader program, and GL
 * program 0 is the fixed pipeline.
 */
#include <qvs/driver/opengl/program_contexts.h>

#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/window.h>
#include <qvs/element/shader_program.h>
#include <qvs/platform/window/gl_window.h>

#include <GL/glew.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

bool gl_ok(int line) {
    return qvOGLUtils::check_ogl_ok(__FILE_NAME__, line) != 0;
}

/// The display-list share id of the window's GL canvas; 0 for one that shares nothing.
int displist_share_id(const qvWindow& window) {
    const auto* widget = dynamic_cast<const qvWidgetWindow*>(&window);
    const auto* wx = widget ? dynamic_cast<const jxWindowWX*>(widget->jx_window()) : nullptr;
    return wx ? wx->glc_share_id() : 0;
}

/// GL's log of a shader or program, by the matching pair of GL queries.
template <class Query, class Fetch>
std::string info_log(GLuint object, Query query, Fetch fetch) {
    GLint length = 0;
    query(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    // GL counts the terminating null in the length, so a log of 10 characters reports 11 and the
    // buffer needs no extra room. The string is built from the pointer and so ends at that null.
    std::vector<GLchar> text(static_cast<std::size_t>(length));
    fetch(object, length, nullptr, text.data());
    return std::string(text.data());
}

/// Deletes the GL objects of a build that did not finish.
void delete_objects(qvOGLProgId& program, qvOGLShadId& vertex, qvOGLShadId& fragment) {
    // Zero means not created, so a build may stop at any stage and still be undone here.
    if (program)
        glDeleteProgram(program);
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    program = vertex = fragment = 0;
}

// The manager is held by a raw pointer, which runs no destructor of its own at exit; destroying
// this object deletes it.
struct ManagerDeleter {
    ~ManagerDeleter() { qvSLPCtxMan::delete_singleton(); }
} manager_deleter;

/// Context ids are never used twice, even after the manager is deleted.
qvSLPCtxId s_last_context_id = 0;
bool s_glew_initialised = false;

} // namespace

qvSLPCtx::qvSLPCtx(int share_id, const qvGLDriver& driver) : the_share_id(share_id) {
    add_driver(driver);
}

qvSLPCtx::~qvSLPCtx() {
    delete_programs();
}

bool qvSLPCtx::remove_driver(const qvGLDriver& driver) {
    the_drivers.erase(&driver);
    return the_drivers.empty();
}

// A slp_id of -1 asks for the fixed pipeline. A kept program serves only while its generation
// equals the store's: built at 1 and since replaced, which makes it 2, it is deleted and built
// anew here. Gives 0 on failure; when there are uniforms to install, the result is that of
// installing them.
int qvSLPCtx::use_program(qvSLPId slp_id, const qvSLPUniforms* uniforms, qvOGLProgId& program,
                          utStringcoSet& missing) {
    program = 0;
    // Without GL's program entry points only the fixed pipeline can be had.
    if (!glUseProgram)
        return slp_id == -1 ? 1 : 0;
    int ok = 1;
    if (slp_id != -1) {
        const qvSLPGenNum generation =
            qvSLPSrcStore::singleton().get_program_generation_number(slp_id);
        const auto built = the_programs.find(slp_id);
        if (built != the_programs.end() && the_generations[slp_id] == generation) {
            program = built->second;
        } else {
            if (built != the_programs.end())
                delete_program(slp_id);
            qvOGLShadId vertex = 0;
            qvOGLShadId fragment = 0;
            // A failed build records nothing, so the next call tries again. `program` is 0 by
            // then, and the code below selects the fixed pipeline before 0 is returned.
            ok = vivify_program(slp_id, program, vertex, fragment);
            if (ok) {
                the_programs[slp_id] = program;
                the_vertex_shaders[slp_id] = vertex;
                the_fragment_shaders[slp_id] = fragment;
                the_generations[slp_id] = generation;
            }
        }
    }
    // Selecting the program that is current already would only make GL check its state again.
    // A display list being compiled selects its program itself, whatever GL has in use now.
    const bool compiling = qvOGLUtils::compiling_display_list();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (compiling || static_cast<qvOGLProgId>(current) != program)
        glUseProgram(program);
    if (!ok || !gl_ok(__LINE__))
        return 0;
    current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // While a list is being compiled the selection is recorded in it, so GL's current program need
    // not be the one asked for.
    if (!compiling && static_cast<qvOGLProgId>(current) != program) {
        qvOGLLogs::error_log() << "Current program is " << current << ", but we expected "
                               << program << std::endl;
        return 0;
    }
    // The location table lasts as long as the program it was filled for: delete_program drops it,
    // since a newly linked program may number its uniforms differently.
    if (program != 0 && uniforms)
        return uniforms->install(program, missing, &the_locations[slp_id]);
    return 1;
}

// An id without a record gives 0 for all three names, which GL ignores when deleting. The shaders
// are still attached when they are deleted, so GL only marks them and frees them along with the
// program.
int qvSLPCtx::delete_program(qvSLPId slp_id) {
    const auto recorded = [](const auto& table, qvSLPId id) {
        const auto found = table.find(id);
        return found == table.end() ? 0u : found->second;
    };
    const qvOGLProgId program = recorded(the_programs, slp_id);
    const qvOGLShadId vertex = recorded(the_vertex_shaders, slp_id);
    const qvOGLShadId fragment = recorded(the_fragment_shaders, slp_id);
    bool ok = gl_ok(__LINE__);
    glDeleteShader(vertex);
    ok = gl_ok(__LINE__) && ok;
    the_vertex_shaders.erase(slp_id);
    glDeleteShader(fragment);
    ok = gl_ok(__LINE__) && ok;
    the_fragment_shaders.erase(slp_id);
    glDeleteProgram(program);
    ok = gl_ok(__LINE__) && ok;
    the_programs.erase(slp_id);
    the_generations.erase(slp_id);
    the_locations.erase(slp_id);
    return ok;
}

int qvSLPCtx::delete_programs() {
    // The ids are copied first because delete_program erases from the_programs, which would
    // invalidate the iterator of a loop over it. When no program was built, no GL call is made.
    std::vector<qvSLPId> ids;
    ids.reserve(the_programs.size());
    for (const auto& [id, program] : the_programs)
        ids.push_back(id);
    int ok = 1;
    for (const qvSLPId id : ids)
        ok = delete_program(id) && ok;
    return ok;
}

// Builds from whichever stages the source has, leaving a missing one to the fixed pipeline. On
// failure whatever was made is deleted and all three ids are 0.
int qvSLPCtx::vivify_program(qvSLPId slp_id, qvOGLProgId& program, qvOGLShadId& vertex_shader,
                             qvOGLShadId& fragment_shader) {
    const qvSLPSrc& source = qvSLPSrcStore::singleton().get_program_source(slp_id);
    program = vertex_shader = fragment_shader = 0;
    const qvHandle<qvSLPShdSrc>& vertex = source.shader_source(qvSLP_VERTEX_SHADER);
    const qvHandle<qvSLPShdSrc>& fragment = source.shader_source(qvSLP_FRAGMENT_SHADER);
    const auto fail = [&] {
        delete_objects(program, vertex_shader, fragment_shader);
        return 0;
    };
    if (vertex && !vivify_shader(qvSLP_VERTEX_SHADER, *vertex, vertex_shader))
        return fail();
    if (fragment && !vivify_shader(qvSLP_FRAGMENT_SHADER, *fragment, fragment_shader))
        return fail();

    program = glCreateProgram();
    if (!gl_ok(__LINE__))
        return fail();
    if (program == 0) {
        qvOGLLogs::error_log() << "glCreateProgram failed" << std::endl;
        return fail();
    }
    if (fragment_shader) {
        glAttachShader(program, fragment_shader);
        if (!gl_ok(__LINE__))
            return fail();
    }
    if (vertex_shader) {
        glAttachShader(program, vertex_shader);
        if (!gl_ok(__LINE__))
            return fail();
    }
    glLinkProgram(program);
    // The outcome is left unused here; the link status read next decides.
    gl_ok(__LINE__);

    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 1) {
        qvOGLLogs::info_log() << "Vivified program qvSLPId " << slp_id << " into qvOGLProgId "
                              << program << "." << std::endl;
        return 1;
    }
    const std::string log = info_log(program, glGetProgramiv, glGetProgramInfoLog);
    qvOGLLogs::error_log() << "Link failure. status: " << status << std::endl;
    qvOGLLogs::error_log() << "Program InfoLog: " << std::endl << log << std::endl;
    return fail();
}

// On failure `shader` is 0 again, which keeps the clean-up in vivify_program from deleting the
// same shader twice.
int qvSLPCtx::vivify_shader(qvSLPShdType type, const qvSLPShdSrc& source, qvOGLShadId& shader) {
    shader = 0;
    // A source without text, as an empty shader file gives, has nothing to compile.
    const char* text = source.source();
    if (!text) {
        qvOGLLogs::error_log() << "Error compiling shader:" << std::endl;
        qvOGLLogs::error_log() << "the shader has no source text" << std::endl;
        return 0;
    }
    shader = glCreateShader(type == qvSLP_VERTEX_SHADER ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (!gl_ok(__LINE__)) {
        shader = 0;
        return 0;
    }
    const auto fail = [&] {
        glDeleteShader(shader);
        shader = 0;
        return 0;
    };
    glShaderSource(shader, 1, &text, nullptr);
    if (!gl_ok(__LINE__))
        return fail();
    glCompileShader(shader);
    if (!gl_ok(__LINE__))
        return fail();

    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 1) {
        qvOGLLogs::info_log() << "Compiled shader qvOGLShadId " << shader << std::endl;
        return 1;
    }
    qvOGLLogs::error_log() << "Error compiling shader:" << std::endl;
    const std::string log = info_log(shader, glGetShaderiv, glGetShaderInfoLog);
    // The source up to its first semicolon helps to tell which shader failed: a text starting
    // "uniform int a; void main()" logs "uniform int a".
    if (const char* semicolon = std::strchr(text, ';'))
        qvOGLLogs::error_log() << std::string(text, semicolon) << std::endl;
    qvOGLLogs::error_log() << log << std::endl;
    return fail();
}

// Creates the manager on first access, and again on an access after removal. The id counter lives
// outside it, so ids go on rising from one manager to the next.
qvSLPCtxMan* qvSLPCtxMan::access_singleton(Action action) {
    static qvSLPCtxMan* the_manager = nullptr;
    if (action == remove) {
        delete the_manager;
        the_manager = nullptr;
        return nullptr;
    }
    if (!the_manager)
        the_manager = new qvSLPCtxMan;
    return the_manager;
}

qvSLPCtx* qvSLPCtxMan::context(qvSLPCtxId id) const {
    const auto found = the_contexts.find(id);
    return found == the_contexts.end() ? nullptr : found->second.get();
}

// Gives -1 when disabled, an id that remove_driver and use_program accept and do nothing for. A
// share id of 0 is not searched for, so two windows that share nothing get two contexts.
qvSLPCtxId qvSLPCtxMan::add_driver(const qvGLDriver& driver, const qvWindow& window) {
    if (!the_enabled)
        return -1;
    const int share = displist_share_id(window);
    if (share != 0) {
        const qvSLPCtxId found = find_context(share);
        if (found != -1) {
            the_contexts[found]->add_driver(driver);
            return found;
        }
    }
    const qvSLPCtxId id = ++s_last_context_id;
    the_contexts[id] = std::make_unique<qvSLPCtx>(share, driver);
    return id;
}

void qvSLPCtxMan::remove_driver(const qvGLDriver& driver, qvSLPCtxId id) {
    if (!the_enabled || id == -1)
        return;
    // Erasing the context once its last driver is gone runs its destructor, which deletes its GL
    // programs.
    const auto found = the_contexts.find(id);
    if (found != the_contexts.end() && found->second->remove_driver(driver))
        the_contexts.erase(found);
}

qvSLPCtxId qvSLPCtxMan::find_context(int share_id) const {
    for (const auto& [id, context] : the_contexts)
        if (context->displist_share_id() == share_id)
            return id;
    return -1;
}

int qvSLPCtxMan::initialise_glew() {
    if (s_glew_initialised)
        return 1;
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    // Without a window-system display GLEW says so after it has loaded every GL entry point.
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        qvOGLLogs::error_log() << "GLEW Error: " << glewGetErrorString(status) << std::endl;
        return 0;
    }
    // Empties GL's error queue, so that an error raised inside glewInit is not blamed on the first
    // call checked later.
    while (glGetError() != GL_NO_ERROR) {
    }
    s_glew_initialised = true;
    return 1;
}

// A disabled manager, an id of -1 or an unknown id counts as success with `program` 0, and GL's
// current program is left alone. GLEW has to be set up before the context is asked, because the
// context tests the glUseProgram pointer that GLEW loads.
int qvSLPCtxMan::use_program(qvSLPCtxId id, qvSLPId slp_id, const qvSLPUniforms* uniforms,
                             qvOGLProgId& program, utStringcoSet& missing) {
    program = 0;
    if (!the_enabled || id == -1)
        return 1;
    if (!initialise_glew())
        return 0;
    qvSLPCtx* found = context(id);
    return found ? found->use_program(slp_id, uniforms, program, missing) : 1;
}

int qvSLPCtxMan::delete_programs() {
    int ok = 1;
    for (const auto& [id, context] : the_contexts)
        ok = context->delete_programs() && ok;
    return ok;
}
