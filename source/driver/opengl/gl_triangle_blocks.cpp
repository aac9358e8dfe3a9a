#include <qvs/driver/opengl/gl_driver.h>

#include "driver/opengl/gl_buffers.h"
#include "driver/opengl/gl_texture_units.h"
#include "driver/opengl/gl_triangle_submission.h"
#include "driver/opengl/gl_vertex_run.h"

#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/window.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/window/displist.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/tblock/triangle_block.h>

#include <GL/glew.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>

namespace {

/// The tuning of the triangle-block path, read from the environment on the first block drawn.
struct Settings {
    int max_tris_per_displist = 600;
    int max_tris_per_prim = 200;
    int min_strip_length = 50;
    bool colour_prims = false;
    bool read = false;
};

Settings& settings() {
    static Settings the_settings;
    return the_settings;
}

/// A number of at least 1 from the environment; other text keeps the default.
void read_count(const char* variable, const char* label, int& value) {
    const char* text = std::getenv(variable);
    if (!text)
        return;
    const int given = std::atoi(text);
    if (given < 1)
        return;
    value = given;
    std::cout << label << value << std::endl;
}

const Settings& read_settings() {
    Settings& s = settings();
    if (s.read)
        return s;
    s.read = true;
    read_count("QV_MAX_TRIS_PER_DISPLIST", "s_max_tris_per_displist = ", s.max_tris_per_displist);
    read_count("QV_MAX_TRIS_PER_PRIM", "s_max_tris_per_prim = ", s.max_tris_per_prim);
    read_count("QV_MIN_STRIP_LENGTH", "s_min_strip_length = ", s.min_strip_length);
    if (std::getenv("QV_COLOUR_PRIMS")) {
        s.colour_prims = true;
        std::cout << "Colouring OpenGL primitives" << std::endl;
    }
    return s;
}

/// The haptic shape id of each block shaped so far.
std::map<const giTriBlock*, int>& shape_ids() {
    static std::map<const giTriBlock*, int> ids;
    return ids;
}

/// What a display list of a block has baked into it, beside the geometry: when any of it changes
/// the list no longer shows the block as it would be drawn.
struct ListContent {
    qvNormalSource normal_source;
    qvColourSource colour_source;
    /// The drawer's values, when it combines triangle colours with the material.
    int combine;
    double brightness;
    double transparency;
    /// How texture coordinates went with the vertices; no units for none.
    qvOGLTextureLayout textures;
    bool operator==(const ListContent&) const = default;
};

/// The lists that the driver compiled for a block, with what went into them and the generation
/// of the mesh they were compiled from: a list of data that has changed since, through whatever
/// way in, shows what the block was, in picks as in frames.
class qvOGLBlockDisplist : public jxDisplist {
public:
    qvOGLBlockDisplist(intcoDList names, int share_id, const ListContent& content,
                       std::uint64_t generation)
        : jxDisplist(std::move(names), share_id), the_content(content), the_generation(generation) {
    }

    const ListContent& content() const { return the_content; }
    std::uint64_t generation() const { return the_generation; }

private:
    ListContent the_content;
    std::uint64_t the_generation;
};

/// Whether every corner of every triangle is one of the nodes.
bool names_only_nodes(const giTriArr& triangles, int nodes) {
    for (const giTriangle& t : triangles)
        for (const int node : t)
            if (node < 0 || node >= nodes)
                return false;
    return true;
}

/// The same, looked at once for each generation of the mesh, as the draw read it.
bool names_only_nodes(const void* drawer, const giTriBlock& mesh, std::uint64_t generation,
                      const giTriArr& triangles, int nodes) {
    qvOGLKnownBlock& known = qvOGLBuffers::known_block(drawer, mesh);
    if (known.checked_generation == generation)
        return true;
    if (!names_only_nodes(triangles, nodes))
        return false;
    known.checked_generation = generation;
    return true;
}

/// The block's triangle colours, unless there are fewer than its triangles.
const giColourcoPageArr* triangle_colours(const giTriBlock& mesh) {
    const giColourcoPageArr* colours = gsTriUtils::get_tri_cols(mesh);
    return colours && colours->size() >= mesh.num_triangles() ? colours : nullptr;
}

/// The arrays that a block's vertices are sent from, and where their normals and colours come
/// from. Normals and colours fewer than the nodes or triangles are not used.
qvOGLTriangleData vertex_data(const giTriBlock& mesh, const qvTriangleBlockShading& shading,
                              bool lit) {
    qvOGLTriangleData data;
    data.mesh = &mesh;
    data.generation = mesh.generation();
    data.triangles = mesh.get<giTriNodes>();
    data.positions = mesh.get<giNodeXYZ>();
    const int nodes = data.positions ? data.positions->size() : 0;
    data.normals = mesh.get<giNodeNorm>();
    if (data.normals && data.normals->size() < nodes)
        data.normals = nullptr;
    data.tri_colours = triangle_colours(mesh);
    data.masks = gsTriUtils::get_masks(mesh);
    if (shading.normal_data() == qvDO_USE_NORMAL_DATA && data.normals)
        data.normal_source = qvNORMALS_OF_NODES;
    else
        data.normal_source = lit ? qvNORMALS_OF_TRIANGLES : qvNO_NORMALS;
    // Colour data of 2, which has no name, asks for the colours that name the triangles.
    if (int(shading.colour_data()) == 2) {
        data.colour_source = qvCOLOURS_OF_INDICES;
        data.normal_source = qvNO_NORMALS;
    } else {
        data.colour_source = data.tri_colours ? qvCOLOURS_OF_TRIANGLES : qvCOLOUR_OF_MATERIAL;
    }
    const gsArrRGBColour* node_colours = mesh.get<gsNodeColour>();
    if (shading.colour_data() == qvDO_USE_COLOUR_DATA && node_colours &&
        node_colours->size() >= nodes) {
        data.colour_source = qvCOLOURS_OF_NODES;
        data.node_colours = node_colours;
    }
    return data;
}

/// The lists compiled for a block under one root: the only list, or a new one that calls them all.
jxDisplist* bind_lists(intcoDList names, int share_id, const ListContent& content,
                       std::uint64_t generation, bool strips) {
    if (names.size() > 1) {
        const GLuint root = glGenLists(1);
        glNewList(root, GL_COMPILE);
        for (const int name : names)
            glCallList(GLuint(name));
        glEndList();
        names.push_front(int(root));
    }
    auto* list = new qvOGLBlockDisplist(std::move(names), share_id, content, generation);
    list->set_content_hint(0);
    if (strips)
        list->set_content_hint(1);
    return list;
}

/// Whether a unit may be textured: some unit's flag is on, or environment reflection may turn
/// one on.
bool may_texture(const qvShadingContext& context, const qvRenderer* renderer) {
    if (renderer && renderer->environment_texture_flag() &&
        context.reflection_attributes().reflect_environment())
        return true;
    for (int unit = 0; unit < qvTexture::max_units; ++unit)
        if (context.texture_flag(unit))
            return true;
    return false;
}

GLenum face_mode(qvFaceMode mode) {
    switch (mode) {
    case qvFACE_MODE_FILL:
        return GL_FILL;
    case qvFACE_MODE_LINE:
        return GL_LINE;
    default:
        return GL_POINT;
    }
}

} // namespace

int qvGLDriver::max_tris_per_prim() {
    return read_settings().max_tris_per_prim;
}

int qvGLDriver::max_tris_per_displist() {
    return read_settings().max_tris_per_displist;
}

int qvGLDriver::min_strip_length() {
    return read_settings().min_strip_length;
}

void qvGLDriver::clear_shape_ids() {
    shape_ids().clear();
}

void qvGLDriver::indexes_to_rgb(int block, int triangle, unsigned char rgb[3]) {
    const unsigned int v = ((unsigned(triangle) + 50u) << 4) | unsigned(block);
    rgb[0] = static_cast<unsigned char>(v >> 16 & 0xFF);
    rgb[1] = static_cast<unsigned char>(v >> 8 & 0xFF);
    rgb[2] = static_cast<unsigned char>(v & 0xFF);
}

int qvGLDriver::rgb_to_indexes(const unsigned char rgb[3], int& block, int& triangle) {
    const int v = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    block = v & 15;
    const int shifted = v >> 4;
    if (shifted <= 49)
        return 0;
    triangle = shifted - 50;
    return 1;
}

bool qvGLDriver::capping() const {
    return the_clip_planes && the_clip_planes->any_active();
}

int qvGLDriver::haptic_shape_id(const giTriBlock& mesh, bool& newly_shaped) const {
    newly_shaped = false;
    gsHapticContext* haptic = the_widget_window->haptic_context();
    if (!haptic || haptic->haptic_mode() != 2)
        return gsHapticContext::null_shape_id();
    const auto [at, added] = shape_ids().try_emplace(&mesh, 0);
    if (added) {
        at->second = haptic->new_shape_id();
        newly_shaped = true;
    }
    return at->second;
}

void qvGLDriver::begin_haptic_shape(int shape_id, const giTriBlock* new_block) const {
    gsHapticContext* haptic = the_widget_window->haptic_context();
    if (!haptic || shape_id == gsHapticContext::null_shape_id())
        return;
    haptic->begin_shape(shape_id);
    haptic->shape_data(reinterpret_cast<std::intptr_t>(new_block));
}

void qvGLDriver::end_haptic_shape() const {
    gsHapticContext* haptic = the_widget_window->haptic_context();
    if (haptic && haptic->haptic_mode() == 3)
        haptic->end_shape();
}

namespace {

/// Leaves whatever program a block drew with, on every way out.
class ScopedFixedPipe {
public:
    explicit ScopedFixedPipe(qvGLDriver& driver) : the_driver(driver) {}
    ScopedFixedPipe(const ScopedFixedPipe&) = delete;
    ScopedFixedPipe& operator=(const ScopedFixedPipe&) = delete;
    ~ScopedFixedPipe() { the_driver.install_fixed_pipe(); }

private:
    qvGLDriver& the_driver;
};

/// What a block changes of the driver and of GL, given back on every way out.
class BlockState {
public:
    explicit BlockState(qvGLDriver& driver) : the_driver(driver) {}
    BlockState(const BlockState&) = delete;
    BlockState& operator=(const BlockState&) = delete;
    ~BlockState() {
        if (the_back_faces_off)
            the_back_face_flag(the_driver);
        if (the_depth_test_known && the_depth_test)
            glEnable(GL_DEPTH_TEST);
        else if (the_depth_test_known)
            glDisable(GL_DEPTH_TEST);
        if (the_line_width_changed)
            the_line_width(the_driver);
        // Filled polygons drawn after the block, by GLU's surfaces or an erase, are filled.
        if (the_polygon_mode_changed) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glEdgeFlag(GL_TRUE);
        }
    }

    /// Back faces are switched on again at the latest here.
    template <class On>
    void back_faces_off(On on) {
        the_back_faces_off = true;
        the_back_face_flag = on;
    }
    void back_faces_on_again() {
        if (the_back_faces_off)
            the_back_face_flag(the_driver);
        the_back_faces_off = false;
    }
    void remember_depth_test() {
        the_depth_test = glIsEnabled(GL_DEPTH_TEST);
        the_depth_test_known = true;
    }
    void polygon_mode_changed() { the_polygon_mode_changed = true; }
    /// `width` gives the driver's line width back to GL.
    void give_line_width_back(void (*width)(qvGLDriver&)) {
        the_line_width_changed = true;
        the_line_width = width;
    }

private:
    qvGLDriver& the_driver;
    bool the_back_faces_off = false;
    void (*the_back_face_flag)(qvGLDriver&) = nullptr;
    bool the_depth_test_known = false;
    bool the_depth_test = false;
    bool the_line_width_changed = false;
    void (*the_line_width)(qvGLDriver&) = nullptr;
    bool the_polygon_mode_changed = false;
};

/// The materials of both faces that colour material overwrites, put back when it goes.
class ScopedColourMaterial {
public:
    ScopedColourMaterial(GLenum face, GLenum mode) {
        for (int i = 0; i < 2; ++i) {
            glGetMaterialfv(faces[i], GL_AMBIENT, the_ambient[i]);
            glGetMaterialfv(faces[i], GL_DIFFUSE, the_diffuse[i]);
        }
        glColorMaterial(face, mode);
        glEnable(GL_COLOR_MATERIAL);
    }
    ScopedColourMaterial(const ScopedColourMaterial&) = delete;
    ScopedColourMaterial& operator=(const ScopedColourMaterial&) = delete;
    ~ScopedColourMaterial() {
        glDisable(GL_COLOR_MATERIAL);
        for (int i = 0; i < 2; ++i) {
            glMaterialfv(faces[i], GL_AMBIENT, the_ambient[i]);
            glMaterialfv(faces[i], GL_DIFFUSE, the_diffuse[i]);
        }
    }

private:
    static constexpr GLenum faces[2] = {GL_FRONT, GL_BACK};
    GLfloat the_ambient[2][4] = {};
    GLfloat the_diffuse[2][4] = {};
};

} // namespace

void qvGLDriver::triangle_block_hard(const qvTriangleBlock& block) {
    if (the_pick_mode == qvPICK_SECOND_TIME)
        return;
    const Settings& tuning = read_settings();
    const giTriBlock* mesh = block.triangle_block();
    if (!mesh)
        return;
    qvShadingContext& context = *the_shading_context;
    const qvReflectionAttributes& material = context.reflection_attributes();
    const bool capped = capping();
    BlockState state(*this);
    const ScopedFixedPipe fixed_pipe_after(*this);

    if (the_two_pass_trans_mode != qvTPT_MODE_OFF) {
        const bool transparent =
            material.transmission() > 1e-5 || (capped && the_clip_planes->clip_action() == 1);
        const bool opaque_phase = the_two_pass_trans_mode == qvTPT_MODE_OPAQUE_PHASE;
        if (transparent == opaque_phase) {
            ++the_num_tpt_skipped_tblocks;
            return;
        }
        if (!opaque_phase && context.back_face_on() && !the_allow_back_facing_when_transparent) {
            back_face_flag(0);
            state.back_faces_off([](qvGLDriver& driver) { driver.back_face_flag(1); });
        }
    }

    bool newly_shaped = false;
    const int shape_id = haptic_shape_id(*mesh, newly_shaped);

    if (the_observer_lights_invalid_flag) {
        the_observer_lights_invalid_flag = 0;
        reinstall_observer_lights();
    }
    if (material_changed)
        sort_out_front_facing_material();
    if (back_face_material_changed)
        sort_out_back_facing_material();

    // A block is lit exactly when the shading settings ask for it, whatever was drawn before.
    set_gl_lighting(the_gl_lighting_wanted != 0);

    const bool use_lists = the_displist_share_id != 0 && the_renderer &&
                           the_renderer->ogl_displist_enabled() && block.ogl_displist_enabled();
    bool compile = use_lists && (!capped || the_displists_with_clip_planes);

    const bool capping_edges = capped && the_clip_planes->show_edge();
    const auto driver_line_width = [](qvGLDriver& driver) {
        driver.line_width(driver.the_line_width);
    };
    state.polygon_mode_changed();
    if (capping_edges) {
        glPolygonMode(GL_FRONT, GL_LINE);
        glPolygonMode(GL_BACK, GL_LINE);
        glEdgeFlag(GL_FALSE);
        if (!the_clip_planes->zbuffer_edge()) {
            state.remember_depth_test();
            glDisable(GL_DEPTH_TEST);
        }
    } else if (capped && the_clip_planes->clip_action() == 2) {
        glPolygonMode(GL_FRONT, GL_LINE);
        glPolygonMode(GL_BACK, GL_LINE);
        glEdgeFlag(GL_TRUE);
    } else {
        glLineWidth(1);
        glPointSize(1);
        glPolygonMode(GL_FRONT, face_mode(the_polygon_mode->front_mode()));
        glPolygonMode(GL_BACK, face_mode(the_polygon_mode->back_mode()));
        glEdgeFlag(GL_TRUE);
        state.give_line_width_back(driver_line_width);
    }

    bool colour_material = the_polygon_mode->honour_tri_cols() &&
                           ((triangle_colours(*mesh) && the_gl_lights_on) || tuning.colour_prims);
    if (capping_edges) {
        glDisable(GL_LIGHTING);
        the_gl_lights_on = 0;
        const gsColour edge = the_clip_planes->edge_colour_from_geometry()
                                  ? context.surf_colour()
                                  : the_clip_planes->edge_colour();
        glColor3f(GLfloat(edge.red()), GLfloat(edge.green()), GLfloat(edge.blue()));
        glLineWidth(GLfloat(the_clip_planes->edge_width()));
        // Lines drawn after the block are as wide as the driver says, not as the edges.
        state.give_line_width_back(driver_line_width);
        colour_material = true;
    }
    const int combine = context.reflection_model() != qvREFLECTION_NONE &&
                        material.combine_tri_cols_with_material();
    const GLenum material_face = context.back_face_on() ? GL_FRONT : GL_FRONT_AND_BACK;
    const GLenum material_mode = combine ? GL_DIFFUSE : GL_AMBIENT_AND_DIFFUSE;

    // Which data the vertices carry, worked out before a list is replayed, since a list holds it.
    qvOGLTriangleData data =
        vertex_data(*mesh, context.triangle_block_shading(), the_gl_lights_on != 0);
    const giTriArr* triangles = data.triangles;
    const int nodes = data.positions ? data.positions->size() : 0;
    const giColourcoPageArr* tri_colours = data.tri_colours;
    const bool index_colours = data.colour_source == qvCOLOURS_OF_INDICES;
    const qvOGLTriColDrawer drawer(combine, material.diffuse(), material.transmission());
    const bool combined = combine && tri_colours;
    const bool node_colours = data.colour_source == qvCOLOURS_OF_NODES;
    // Node colours that colour material turns into the material are drawn at once, not compiled.
    const bool colouring_wanted = colour_material || (node_colours && the_gl_lights_on);
    if ((node_colours && colouring_wanted) || index_colours)
        compile = false;

    // Textures are drawn outside picking, and never over the colours that name triangles. Shaded
    // smoothly, node and triangle colours take the place of texture coordinates, and a texture
    // without coordinates would be sampled wherever the last vertex sent left them.
    const bool colours_replace_coordinates =
        data.normal_source == qvNORMALS_OF_NODES &&
        (node_colours || data.colour_source == qvCOLOURS_OF_TRIANGLES);
    std::optional<qvOGLTextureUnits> textures;
    if (the_pick_mode == qvPICK_OFF && !index_colours && !colours_replace_coordinates &&
        triangles && !triangles->empty() && nodes > 0 && the_tex_object_cache &&
        may_texture(context, the_renderer)) {
        textures.emplace(*this, block, data.normal_source, data.generation);
        if (!textures->in_use())
            textures.reset();
    }
    const ListContent content{data.normal_source,
                              data.colour_source,
                              combined ? combine : 0,
                              combined ? material.diffuse() : 0.0,
                              combined ? material.transmission() : 0.0,
                              textures ? textures->layout() : qvOGLTextureLayout()};
    // The block's program, told which GL units hold its textures and where its bitangents go.
    const auto install_program = [&] {
        if (the_pick_mode != qvPICK_OFF)
            return;
        qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
        unsigned int program = 0;
        install_the_slp(textures ? textures->colour_unit() : -1,
                        textures ? textures->bump_unit() : -1,
                        textures ? textures->environment_unit() : -1, program);
        if (textures)
            textures->bitangent_location(program ? glGetAttribLocation(program, "qvBiTangent")
                                                 : -1);
    };

    if (use_lists && !index_colours && block.displist() &&
        block.displist()->live_in(the_displist_share_id) &&
        block.displist()->root_displist_id() != 0) {
        const auto* kept = dynamic_cast<const qvOGLBlockDisplist*>(block.displist());
        // A list shows the mesh as it was compiled: an edit since makes it stale.
        const bool stale = !kept || kept->generation() != data.generation ||
                           (the_pick_mode == qvPICK_OFF && !(kept->content() == content));
        // Coordinates made anew are not those that the list holds.
        const bool stale_coords = textures && !textures->from_cache();
        if (!compile || stale || stale_coords ||
            (capping_edges && block.displist()->content_hint(1))) {
            block.delete_displist();
        } else {
            {
                std::optional<ScopedColourMaterial> colouring;
                if (colour_material)
                    colouring.emplace(material_face, material_mode);
                if (textures)
                    textures->install();
                // A list without textures or a program of its own is replayed on the fixed
                // pipeline, which every block leaves installed.
                const bool program = the_slp && the_slp_ctx_id != -1 && the_slp->program_id() != -1;
                if (textures || program)
                    install_program();
                begin_haptic_shape(shape_id, newly_shaped ? mesh : nullptr);
                glCallList(block.displist()->root_displist_id());
                end_haptic_shape();
            }
            if (colour_material)
                material_changed = 1;
            refine_block_pick(*mesh);
            return;
        }
    }

    if (!triangles || triangles->empty() || nodes < 1 ||
        !names_only_nodes(this, *mesh, data.generation, *triangles, nodes))
        return;
    if (data.normal_source == qvNORMALS_OF_TRIANGLES)
        data.tri_normals = block.tri_normals(data.generation);
    data.strips_allowed = !capping_edges && !(textures && textures->strips_disabled());
    data.vbo_group = the_vbo_group;
    data.drawer = this;
    if (textures) {
        textures->install();
        data.textures = &*textures;
    }
    install_program();
    state.back_faces_on_again();

    std::optional<ScopedColourMaterial> colouring;
    if (colouring_wanted)
        colouring.emplace(material_face, material_mode);

    begin_haptic_shape(shape_id, newly_shaped ? mesh : nullptr);
    compile = compile && the_pick_mode == qvPICK_OFF;
    intcoDList names;
    const qvOGLTriangleSubmission::Limits limits{tuning.max_tris_per_prim,
                                                 tuning.max_tris_per_displist,
                                                 tuning.min_strip_length, tuning.colour_prims};
    qvOGLTriangleSubmission submission(data, drawer, limits, compile ? &names : nullptr,
                                       the_tri_prim_count);
    submission.submit();
    if (index_colours)
        ++the_tri_prim_count;
    if (compile && !names.empty()) {
        jxDisplist* list = bind_lists(std::move(names), the_displist_share_id, content,
                                      data.generation, submission.compiled_strip());
        // A list compiled under another share id goes first, so that none is lost.
        block.delete_displist();
        block.displist(list);
        glCallList(list->root_displist_id());
    }
    end_haptic_shape();
    colouring.reset();
    if (capping_edges) {
        glDisable(GL_COLOR_MATERIAL);
        material_changed = 1;
    }
    refine_block_pick(*mesh);
}

void qvGLDriver::draw_triangle_block(const qvTriangleBlock& block) {
    if (the_pick_mode == qvPICK_SECOND_TIME ||
        the_two_pass_trans_mode == qvTPT_MODE_TRANSPARENT_PHASE)
        return;
    const giTriBlock* mesh = block.triangle_block();
    const giTriArr* triangles = mesh ? mesh->get<giTriNodes>() : nullptr;
    const giBoxArrPoint3* positions = mesh ? mesh->get<giNodeXYZ>() : nullptr;
    if (!triangles || triangles->empty() || !positions)
        return;
    if (!names_only_nodes(*triangles, positions->size()))
        return;
    sort_out_line_drawing_colour();
    const bool picking = the_pick_mode != qvPICK_OFF;
    const auto send = [positions](int node) {
        const giPoint3& p = (*positions)[node];
        qvOGLVertexRun::vertex(p.x, p.y, p.z);
    };
    giTriangle a = (*triangles)[0];
    giTriangle b = a;
    qvOGLVertexRun::begin(GL_LINE_STRIP, picking);
    send(a[1]);
    send(a[0]);
    send(a[2]);
    bool odd = true;
    for (int i = 1; i < triangles->size(); ++i) {
        if (odd) {
            b = (*triangles)[i];
            if (b[1] == a[1] && b[0] == a[2]) {
                send(b[0]);
                send(b[1]);
                send(b[2]);
                odd = false;
            } else {
                send(a[2]);
                send(a[1]);
                qvOGLVertexRun::end();
                qvOGLVertexRun::begin(GL_LINE_STRIP, picking);
                send(b[1]);
                send(b[0]);
                send(b[2]);
                a = b;
            }
        } else {
            a = (*triangles)[i];
            if (!(a[0] == b[0] && a[1] == b[2])) {
                send(b[2]);
                send(b[0]);
                qvOGLVertexRun::end();
                qvOGLVertexRun::begin(GL_LINE_STRIP, picking);
            }
            send(a[1]);
            send(a[0]);
            send(a[2]);
            odd = true;
        }
    }
    // An odd step that continued a strip leaves B's last edge open, any other A's.
    if (!odd) {
        send(b[2]);
        send(b[0]);
    } else {
        send(a[2]);
        send(a[1]);
    }
    qvOGLVertexRun::end();
}
