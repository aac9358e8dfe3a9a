#pragma once

#include <qvs/driver/opengl/program_store.h>
#include <qvs/element/shader_program.h>
#include <qvs/platform/container/set.h>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

class qvGLDriver;
class qvSLPUniforms;
class qvWindow;

/// The number of a program context.
using qvSLPCtxId = int;
/// GL's name of a linked program.
using qvOGLProgId = unsigned int;
/// GL's name of a compiled shader.
using qvOGLShadId = unsigned int;

/// The programs of one group of GL contexts that share their objects: each program is compiled
/// and linked the first time it is used, and again when its source has a newer generation.
///
/// Every call needs one of the group's contexts to be current.
class qvSLPCtx {
public:
    /// `share_id` is the group's display-list share id, 0 for a window that shares nothing.
    qvSLPCtx(int share_id, const qvGLDriver& driver);
    qvSLPCtx(const qvSLPCtx&) = delete;
    qvSLPCtx& operator=(const qvSLPCtx&) = delete;
    /// Deletes the group's programs and shaders.
    ~qvSLPCtx();

    void add_driver(const qvGLDriver& driver) { the_drivers.insert(&driver); }
    /// True when no driver is left.
    bool remove_driver(const qvGLDriver& driver);
    int displist_share_id() const { return the_share_id; }

    /// Makes the program current, building it when it is absent or stale, and sets the uniforms
    /// in it; id -1 selects the fixed pipeline. `program` is the GL program made current, 0 for
    /// the fixed pipeline and after a failed build. The uniform names that the program lacks are
    /// added to `missing`. 1 on success; 0 after a failed build, a GL error, or a uniform that
    /// could not be set.
    int use_program(qvSLPId slp_id, const qvSLPUniforms* uniforms, qvOGLProgId& program,
                    utStringcoSet& missing);
    /// Deletes the GL objects of a program; 1 when GL reported no error.
    int delete_program(qvSLPId slp_id);
    /// 1 when every deletion succeeded.
    int delete_programs();
    /// Whether a program is built for the id.
    bool has_program(qvSLPId slp_id) const { return the_programs.contains(slp_id); }

    /// Compiles and links the store's source of the program. On failure every GL object made is
    /// deleted again and all three names are 0. A shader whose source has no text fails the
    /// build.
    static int vivify_program(qvSLPId slp_id, qvOGLProgId& program, qvOGLShadId& vertex_shader,
                              qvOGLShadId& fragment_shader);
    /// Compiles one shader. On failure the shader is deleted again and `shader` is 0.
    static int vivify_shader(qvSLPShdType type, const qvSLPShdSrc& source, qvOGLShadId& shader);

private:
    int the_share_id;
    std::set<const qvGLDriver*> the_drivers;
    std::unordered_map<qvSLPId, qvOGLProgId> the_programs;
    std::unordered_map<qvSLPId, qvOGLShadId> the_vertex_shaders;
    std::unordered_map<qvSLPId, qvOGLShadId> the_fragment_shaders;
    std::unordered_map<qvSLPId, qvSLPGenNum> the_generations;
    /// Looked up once for each generation of a program.
    std::unordered_map<qvSLPId, qvSLPUniformLocations> the_locations;
};

/// Gives every OpenGL driver the program context of its share group, and selects programs in it.
///
/// Shader programs are off until `enable_slp`, which must come before the drivers that are to use
/// them are made; while off, every driver draws with the fixed pipeline and `use_program` makes
/// no GL call. Windows that share no display lists never share a context.
class qvSLPCtxMan {
public:
    qvSLPCtxMan(const qvSLPCtxMan&) = delete;
    qvSLPCtxMan& operator=(const qvSLPCtxMan&) = delete;

    /// Made at the first call.
    static qvSLPCtxMan& singleton() { return *access_singleton(get); }
    /// The next `singleton()` makes a new manager.
    static void delete_singleton() { access_singleton(remove); }

    /// Switches shader programs on, for good.
    void enable_slp() { the_enabled = 1; }
    int enabled() const { return the_enabled; }
    /// Deletes the GL programs of every context; 1 when every deletion passed GL's checks.
    int delete_programs();
    /// The context, or null.
    qvSLPCtx* context(qvSLPCtxId id) const;

protected:
    friend class qvGLDriver;

    enum Action : int { get, remove };
    static qvSLPCtxMan* access_singleton(Action action);

    /// The driver's context id, joining the context of its window's share group or making a new
    /// one; -1 while shader programs are off.
    qvSLPCtxId add_driver(const qvGLDriver& driver, const qvWindow& window);
    /// The last driver to leave destroys the context, with its GL objects.
    void remove_driver(const qvGLDriver& driver, qvSLPCtxId id);
    /// The lowest context id of the share id, or -1.
    qvSLPCtxId find_context(int share_id) const;
    /// 1 once GL's entry points are loaded; a failure is logged and tried again at the next call.
    static int initialise_glew();
    /// Selects the program in the context, as `qvSLPCtx::use_program` does; 1 and program 0 with
    /// no GL call while shader programs are off or for context -1.
    int use_program(qvSLPCtxId id, qvSLPId slp_id, const qvSLPUniforms* uniforms,
                    qvOGLProgId& program, utStringcoSet& missing);

private:
    qvSLPCtxMan() = default;

    int the_enabled = 0;
    std::map<qvSLPCtxId, std::unique_ptr<qvSLPCtx>> the_contexts;
};
