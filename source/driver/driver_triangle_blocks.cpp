#include <qvs/driver/driver.h>

#include "driver/corner_projection.h"

#include <qvs/base/break_check.h>
#include <qvs/base/close_functions.h>
#include <qvs/base/error.h>
#include <qvs/driver/int_box.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/pixel_functions.h>
#include <qvs/shading/software_shader.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int screen_mask = gsSPolygonBits::screen;
constexpr int position_mask = gsSPolygonBits::position;
constexpr int colour_mask = gsSPolygonBits::colour;
constexpr int normal_mask = gsSPolygonBits::normal;

/// Takes normals where a transform takes the surfaces: by the cofactors of its linear part, the
/// inverse transpose times the determinant, which is right for uneven scales too. Their length
/// is kept.
class NormalTransform {
public:
    explicit NormalTransform(const giXform3& xform) : the_identity(xform.identity()) {
        const auto m = [&](int i, int j) { return xform(i % 3, j % 3); };
        the_unturned = true;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                the_cofactors[i][j] =
                    m(i + 1, j + 1) * m(i + 2, j + 2) - m(i + 1, j + 2) * m(i + 2, j + 1);
                the_unturned &= the_cofactors[i][j] == (i == j ? 1 : 0);
            }
    }

    bool identity() const { return the_identity; }

    giVector3 operator()(const giVector3& n) const {
        if (the_identity)
            return n;
        const auto& c = the_cofactors;
        const giVector3 turned(c[0][0] * n.x + c[0][1] * n.y + c[0][2] * n.z,
                               c[1][0] * n.x + c[1][1] * n.y + c[1][2] * n.z,
                               c[2][0] * n.x + c[2][1] * n.y + c[2][2] * n.z);
        // A transform that only moves leaves each component as it was, but for the sign of a
        // zero, so the two lengths are one and their ratio exactly 1, as long as it is finite.
        if (the_unturned) {
            const double squared = turned.length_squared();
            if (squared > 0 && squared <= std::numeric_limits<double>::max())
                return turned;
        }
        const double length = turned.length();
        return length > 0 ? turned * (n.length() / length) : turned;
    }

private:
    bool the_identity;
    /// Whether the cofactors are those of the identity.
    bool the_unturned;
    double the_cofactors[3][3];
};

/// The shading variants of the triangle loop: Phong and Gouraud, each with or without node
/// normals and colours, and flat unlit, flat with node colours, and flat lit.
enum class Method : int { phong, gouraud, flat_unlit, flat_coloured, flat_lit };

/// Whether each corner of the triangle is one of the n nodes.
bool within(const giTriangle& t, int n) {
    // A negative corner is a large unsigned one.
    const auto in = [n](int corner) { return static_cast<unsigned>(corner) < unsigned(n); };
    return in(t[0]) && in(t[1]) && in(t[2]);
}

void put(gsSPolygonVertex& v, qvSPolygonMask first, const double* values) {
    v[first] = values[0];
    v[first + 1] = values[1];
    v[first + 2] = values[2];
}

void put(gsSPolygonVertex& v, qvSPolygonMask first, const giVector3& n) {
    v[first] = n.x;
    v[first + 1] = n.y;
    v[first + 2] = n.z;
}

/// Copies N doubles one by one, which for so few is faster than a call to copy memory.
template <int N>
void copy_fields(const double* from, double* to) {
    for (int k = 0; k < N; ++k)
        to[k] = from[k];
}

/// Where a node of the block being drawn lands: SX, SY, SZ and SW as the triangles' corners take
/// them, which is divided by the weight unless the node lies at or behind the eye.
struct NodeScreen {
    double at[4];
};

/// The nodes of the block being drawn, each projected once when the block begins, in arrays of
/// their own so that the triangles read only what they need: where the nodes land, and the
/// colours they are lit in on each facing, which are worked out when a triangle first shows a
/// node on that facing. Shared by every driver; they only grow, until the library closes.
struct BlockNodes {
    std::vector<NodeScreen> screen;
    std::vector<double> w;
    std::vector<giPoint3> world;
    std::vector<giVector3> normal;
    /// For the shader's planar path: the node as a corner inside the clip volume, or one whose
    /// first row is `outside_clip`.
    std::vector<gsPlanarCorner> planar;
    /// By facing (1 is back).
    std::vector<std::array<double, 6>> lit;
    /// Bit f set once the node is lit on facing f.
    std::vector<unsigned char> lit_on;
    bool close_registered = false;

    /// Makes room for a block of n nodes, none of them lit yet.
    void begin(int n);
};

BlockNodes& block_nodes() {
    static BlockNodes nodes;
    return nodes;
}

void free_block_nodes() {
    block_nodes() = BlockNodes();
}

void BlockNodes::begin(int n) {
    if (static_cast<int>(screen.size()) < n) {
        if (!close_registered) {
            qv_add_close_function(free_block_nodes);
            close_registered = true;
        }
        screen.resize(n);
        w.resize(n);
        world.resize(n);
        normal.resize(n);
        planar.resize(n);
        lit.resize(n);
        lit_on.resize(n);
    }
    std::fill_n(lit_on.begin(), n, 0);
}

/// Marks a node that is not inside the clip volume with weight 1.
constexpr int outside_clip = INT_MIN;

} // namespace

/// One block drawn in software: what the block's set-up decided, and the loop over its
/// triangles, specialised for each variant. Each node is projected once, and, in Gouraud shading
/// with node normals, lit once for each facing on which a triangle shows it.
class qvDriver::SoftTriangles {
public:
    SoftTriangles(qvDriver& driver, const qvTriangleBlock& block, const giNormArr* normals,
                  const gsArrRGBColour* colours)
        : the_driver(driver), the_block(block), the_positions(block.triangle_block()->nodes()),
          the_triangles(block.triangle_block()->triangles()), the_normals(normals),
          the_colours(colours), the_world_normals(driver.get_modelling()),
          the_model2npc(driver.get_model2npc()), the_nodes(block_nodes()) {
        the_nodes.begin(the_positions.size());
    }

    /// Where normals go: to view coordinates for the reflectance maps, else to world ones.
    void normals_to_view(bool on) {
        the_normal_transform =
            on ? NormalTransform(the_driver.get_model2view()) : the_world_normals;
    }
    /// Projects every node, and turns its normal, once the normals' transform is set; with
    /// `planar`, as the shader's planar path takes it too. Without `world` the nodes' world
    /// positions are left stale, for blocks whose triangles and lighting do not read them.
    void place_nodes(bool planar, bool world);
    void mask(int mask) { the_polygon.mask(mask); }

    template <Method M, bool NodeNormals, bool NodeColours>
    void draw();

private:
    qvShadingContext& context() const { return *the_driver.the_shading_context; }
    void fetch_block_colour() { context().current_surf_colour().rgb(the_block_colour); }
    /// Puts the corners of the triangle in the polygon's slots.
    void place(const giTriangle& t);
    /// The node's colour lit on the current facing, with the sign of that facing on its normal.
    const double* lit(int n, const double* base, double sign) {
        const int facing = sign < 0;
        if (the_nodes.lit_on[n] & (1 << facing))
            return the_nodes.lit[n].data() + 3 * facing;
        return light_node(n, base, sign);
    }
    const double* light_node(int n, const double* base, double sign);
    /// Shades the triangle through the shader's planar path when it can take it, in Gouraud
    /// shading with node normals; true when it did. Whatever it leaves is drawn as the general
    /// loop draws it.
    template <bool NodeColours>
    bool shade_planar(const giTriangle& t, bool& back);
    /// Lights the vertex where it stands, from its own colour when the mask has one, into `rgb`.
    /// As `render_pixel_lit` does, with what the block's vertices share worked out once.
    void light(const gsSPolygonVertex& v, int mask, double* rgb) const {
        the_lighting->shade(v, mask, rgb);
    }

    qvDriver& the_driver;
    const qvTriangleBlock& the_block;
    const giBoxArrPoint3& the_positions;
    const giTriArr& the_triangles;
    const giNormArr* the_normals;
    const gsArrRGBColour* the_colours;
    const NormalTransform the_world_normals;
    NormalTransform the_normal_transform = the_world_normals;
    const giXform3& the_model2npc;
    BlockNodes& the_nodes;
    /// The nodes' normals as the block is lit with them, once they are placed.
    const giVector3* the_node_normals = nullptr;
    gsSPolygon the_polygon{3, 1};
    double the_block_colour[3] = {};
    /// The front and back surface colours as the block began.
    double the_starting_colours[2][3] = {};
    /// Set up by `draw`, once the context is as the block draws with it.
    const gsLitShading* the_lighting = nullptr;
};

void qvDriver::SoftTriangles::place_nodes(bool planar, bool world) {
    const qvDriver& driver = the_driver;
    const gsCornerProjection projection(driver.get_modelling(), the_model2npc,
                                        driver.the_camera->qxform(qvNPC2DC),
                                        double(driver.the_zmin), driver.the_zmax_minus_the_zmin);
    const qvSoftwareShader& shader = *driver.the_software_shader;
    const int count = the_positions.size();
    for (int n = 0; n < count; ++n) {
        double* at = the_nodes.screen[n].at;
        the_nodes.w[n] = world ? projection.place(the_positions[n], the_nodes.world[n], at)
                               : projection.place(the_positions[n], at);
        if (planar) {
            gsPlanarCorner& corner = the_nodes.planar[n];
            if (at[3] == 1 && shader.inside_clip(at[0], at[1], at[2]))
                corner = gsPlanarCorner::at(at[0], at[1], at[2]);
            else
                corner.first_row = outside_clip;
        }
    }
    if (!the_normals)
        return;
    // Normals that the transform leaves alone are read where the block keeps them.
    if (the_normal_transform.identity()) {
        the_node_normals = the_normals->data();
        return;
    }
    for (int n = 0; n < count; ++n)
        the_nodes.normal[n] = the_normal_transform((*the_normals)[n]);
    the_node_normals = the_nodes.normal.data();
}

void qvDriver::SoftTriangles::place(const giTriangle& t) {
    for (int c = 0; c < 3; ++c) {
        const int n = t[c];
        gsSPolygonVertex& v = the_polygon.vertex(c);
        copy_fields<4>(the_nodes.screen[n].at, v.fields() + qvSPOLYGON_MASK_SX);
        const giPoint3& world = the_nodes.world[n];
        v[qvSPOLYGON_MASK_X] = world.x;
        v[qvSPOLYGON_MASK_Y] = world.y;
        v[qvSPOLYGON_MASK_Z] = world.z;
        the_driver.the_eye_cut.w[c] = the_nodes.w[n];
    }
}

const double* qvDriver::SoftTriangles::light_node(int n, const double* base, double sign) {
    const int facing = sign < 0;
    double* colour = the_nodes.lit[n].data() + 3 * facing;
    the_lighting->shade(the_nodes.world[n], the_node_normals[n] * sign, base, colour);
    the_nodes.lit_on[n] |= 1 << facing;
    return colour;
}

template <bool NodeColours>
bool qvDriver::SoftTriangles::shade_planar(const giTriangle& t, bool& back) {
    const gsPlanarCorner* const corners[3] = {&the_nodes.planar[t[0]], &the_nodes.planar[t[1]],
                                              &the_nodes.planar[t[2]]};
    const bool inside = corners[0]->first_row != outside_clip &&
                        corners[1]->first_row != outside_clip &&
                        corners[2]->first_row != outside_clip;
    // Corners at or behind the eye are cut first, by the general loop.
    if (!inside && (the_nodes.screen[t[0]].at[3] != 1 || the_nodes.screen[t[1]].at[3] != 1 ||
                    the_nodes.screen[t[2]].at[3] != 1))
        return false;
    // The facing as `settle_triangle` finds it, from the corners in their order; a corner
    // inside holds the same position as its screen one.
    const auto x = [&](int c) { return inside ? corners[c]->x : the_nodes.screen[t[c]].at[0]; };
    const auto y = [&](int c) { return inside ? corners[c]->y : the_nodes.screen[t[c]].at[1]; };
    const double e1x = x(1) - x(0), e1y = y(1) - y(0);
    const double e2x = x(2) - x(1), e2y = y(2) - y(1);
    const double cross = e1x * e2y - e1y * e2x;
    if (!(std::abs(cross) >= 1e-5))
        return true;
    if ((cross < 0) != back) {
        back = cross < 0;
        context().make_back_facing(back);
        fetch_block_colour();
    }
    // The corners are lit only once the shader needs their colours.
    class CornerColours final : public gsPlanarColours {
    public:
        CornerColours(SoftTriangles& triangles, const giTriangle& t, double sign)
            : the_triangles(triangles), the_triangle(t), the_sign(sign) {}
        void colours(const double** colours) override {
            for (int c = 0; c < 3; ++c) {
                const int n = the_triangle[c];
                const double* base = the_triangles.the_block_colour;
                if constexpr (NodeColours)
                    base = (*the_triangles.the_colours)[n].data();
                colours[c] = the_triangles.lit(n, base, the_sign);
            }
        }

    private:
        SoftTriangles& the_triangles;
        const giTriangle& the_triangle;
        double the_sign;
    };
    CornerColours lighting(*this, t, back ? -1 : 1);
    // A corner outside the clip volume leaves the triangle to the polygon path, which clips it
    // or leaves it out.
    if (inside && the_driver.the_software_shader->shade_planar(corners, lighting))
        return true;
    const double* colours[3];
    lighting.colours(colours);
    for (int c = 0; c < 3; ++c) {
        gsSPolygonVertex& v = the_polygon.vertex(c);
        copy_fields<4>(the_nodes.screen[t[c]].at, v.fields() + qvSPOLYGON_MASK_SX);
        put(v, qvSPOLYGON_MASK_R, colours[c]);
        the_driver.the_eye_cut.w[c] = the_nodes.w[t[c]];
    }
    the_driver.the_eye_cut.pending = false;
    the_polygon.count(3);
    the_driver.shade_triangle(the_polygon, 0);
    return true;
}

template <Method M, bool NodeNormals, bool NodeColours>
void qvDriver::SoftTriangles::draw() {
    constexpr bool lit_here = M == Method::gouraud && NodeNormals;
    constexpr bool lit_by_shader = (M == Method::phong || M == Method::gouraud) && !lit_here;
    constexpr bool face_normals = (lit_by_shader && !NodeNormals) || M == Method::flat_lit;
    // Only the block colour depends on the facing; node colours do not.
    constexpr bool watch_facing = (lit_by_shader || lit_here) && !NodeColours;
    const gsLitShading lighting(context());
    the_lighting = &lighting;
    // Gouraud triangles lit at their nodes mostly go to the shader as three corners.
    const bool planar = lit_here && the_driver.the_software_shader->planar_ready() &&
                        the_polygon.mask() == (screen_mask | colour_mask);
    // Gouraud triangles lit at their nodes carry no positions, unless lit pixels read them, so
    // only lighting could need them.
    place_nodes(planar, !lit_here || !lighting.anywhere_alike() ||
                            (the_polygon.mask() & position_mask) != 0);
    fetch_block_colour();
    bool back = context().is_back_facing();
    if constexpr (M == Method::flat_lit) {
        context().surf_colour().rgb(the_starting_colours[0]);
        context().back_face_surf_colour().rgb(the_starting_colours[1]);
    }
    for (int i = 0; i < the_triangles.size(); ++i) {
        if (qvSbreak_flag())
            break;
        const giTriangle& t = the_triangles[i];
        if (!within(t, the_positions.size()))
            continue;
        if constexpr (lit_here) {
            if (planar && shade_planar<NodeColours>(t, back))
                continue;
        }
        giVector3 face;
        if constexpr (face_normals)
            face = the_normal_transform(the_block.tri_normal(i));
        place(t);
        int changed = 0;
        const qvTriangleStatus status =
            the_driver.settle_triangle(t, the_polygon, watch_facing ? &changed : nullptr);
        back = context().is_back_facing();
        const double s = back ? -1 : 1;
        if constexpr (face_normals)
            face = face * s;
        if (watch_facing && changed)
            fetch_block_colour();
        if (status == qvTRIANGLE_ON_EDGE)
            continue;
        if constexpr (M == Method::flat_lit) {
            // Lit from the colour that its facing had when the block began, never from the lit
            // colour of the triangle before. The lit colour goes into the surface colour that is
            // current, where an application's pixel function reads it, and onto the corners,
            // where the built-in ones do.
            const bool back = context().is_back_facing() && context().back_face_on();
            gsSPolygonVertex& v = the_polygon.vertex(0);
            put(v, qvSPOLYGON_MASK_NX, face);
            put(v, qvSPOLYGON_MASK_R, the_starting_colours[back]);
            double rgb[3];
            light(v, the_polygon.mask() | colour_mask, rgb);
            for (int c = 0; c < 3; ++c) {
                put(the_polygon.vertex(c), qvSPOLYGON_MASK_R, rgb);
                if (the_polygon.mask() & normal_mask)
                    put(the_polygon.vertex(c), qvSPOLYGON_MASK_NX, face);
            }
            const gsColour lit(rgb[0], rgb[1], rgb[2]);
            if (back)
                context().back_face_surf_colour(lit);
            else
                context().surf_colour(lit);
        } else {
            for (int c = 0; c < 3; ++c) {
                gsSPolygonVertex& v = the_polygon.vertex(c);
                const double* base = the_block_colour;
                if constexpr (NodeColours)
                    base = (*the_colours)[t[c]].data();
                if constexpr (lit_here) {
                    put(v, qvSPOLYGON_MASK_R, lit(t[c], base, s));
                    if (the_polygon.mask() & normal_mask)
                        put(v, qvSPOLYGON_MASK_NX, the_node_normals[t[c]] * s);
                } else {
                    if constexpr (NodeColours || lit_by_shader)
                        put(v, qvSPOLYGON_MASK_R, base);
                    if constexpr (lit_by_shader && NodeNormals)
                        put(v, qvSPOLYGON_MASK_NX, the_node_normals[t[c]] * s);
                    else if constexpr (lit_by_shader)
                        put(v, qvSPOLYGON_MASK_NX, face);
                }
            }
        }
        the_driver.shade_triangle(the_polygon, lit_here ? 0 : 1);
    }
}

void qvDriver::triangle_block(const qvTriangleBlock& block) {
    switch (the_triangle_block_routine) {
    case HARD_ROUTINE:
        triangle_block_hard(block);
        break;
    case SOFT_ROUTINE:
        triangle_block_soft(block);
        break;
    case WIREFRAME_ROUTINE:
        draw_triangle_block(block);
        break;
    }
}

namespace {

/// Lets a textured Gouraud block be lit per pixel with the specular model: the context's method
/// and model change for the block and come back on every exit.
class PhongForTextures {
public:
    explicit PhongForTextures(qvShadingContext& context)
        : the_context(context), the_method(context.shading_method()),
          the_model(context.reflection_model()) {
        context.shading_method(qvPHONG_SHADING);
        context.reflection_model(qvREFLECTION_SPECULAR);
    }
    PhongForTextures(const PhongForTextures&) = delete;
    PhongForTextures& operator=(const PhongForTextures&) = delete;
    ~PhongForTextures() {
        the_context.shading_method(the_method);
        the_context.reflection_model(the_model);
    }

private:
    qvShadingContext& the_context;
    qvShadingMethodType the_method;
    qvReflectionModelType the_model;
};

/// Gives the context back the surface colours it had, which flat lit triangles replace with
/// their own lit colours while the block draws.
class SurfColoursKept {
public:
    explicit SurfColoursKept(qvShadingContext& context)
        : the_context(context), the_front(context.surf_colour()),
          the_back(context.back_face_surf_colour()) {}
    SurfColoursKept(const SurfColoursKept&) = delete;
    SurfColoursKept& operator=(const SurfColoursKept&) = delete;
    ~SurfColoursKept() {
        the_context.surf_colour(the_front);
        the_context.back_face_surf_colour(the_back);
    }

private:
    qvShadingContext& the_context;
    const gsColour the_front;
    const gsColour the_back;
};

} // namespace

void qvDriver::triangle_block_soft(const qvTriangleBlock& block) {
    if (the_renderer && the_renderer->culling_mode() != qvCULLING_DRAW_MODE_DISABLED &&
        can_cull_bbox(block.bounding_box(), qvBBOX_MODELLING_COORDS) &&
        the_renderer->culling_mode() != qvCULLING_DRAW_MODE_DEBUG)
        return;
    // A block without triangles is still set up and closed down; it only draws nothing.
    const giTriBlock* mesh = block.triangle_block();
    if (!mesh)
        return;
    const int nodes = mesh->num_nodes();
    const qvTriangleBlockShading& shading = the_shading_context->triangle_block_shading();
    const giNormArr* normals = mesh->get<giNodeNorm>();
    if (shading.normal_data() != qvDO_USE_NORMAL_DATA || !normals || normals->size() < nodes)
        normals = nullptr;
    const gsArrRGBColour* colours = mesh->get<gsNodeColour>();
    if (shading.colour_data() != qvDO_USE_COLOUR_DATA || !colours || colours->size() < nodes)
        colours = nullptr;

    if (the_observer_lights_invalid_flag) {
        the_observer_lights_invalid_flag = 0;
        reinstall_observer_lights();
    }
    the_triangle_vertex_order = {0, 1, 2};
    const giBox2 port = the_camera->view_port_dc();
    const qvIntBox2 pixels(ut_saturate(port.min.x), ut_saturate(port.max.x - 1),
                           ut_saturate(port.min.y), ut_saturate(port.max.y - 1));
    // The front and back planes lie where the corners' depths put them: at the ends of the range
    // that they are mapped into. That is the z-buffer's once it has been enabled, and 0 to 1 on a
    // driver that has never enabled it, which must clip all the same.
    const giBox3 clip(giPoint3(port.min.x, port.min.y, double(the_zmin)),
                      giPoint3(port.max.x, port.max.y, double(the_zmax)));
    get_model2npc();

    qvShadingContext& context = *the_shading_context;
    qvShadingMethodType method = context.shading_method();
    if (context.reflection_model() == qvREFLECTION_NONE)
        method = qvFLAT_SHADING;
    context.make_back_facing(0);
    const bool textured = context.texture_flag(0);
    std::optional<PhongForTextures> phong_for_textures;
    if (textured && method == qvGOURAUD_SHADING) {
        method = qvPHONG_SHADING;
        phong_for_textures.emplace(context);
    }
    qvSoftwareShader& shader = *the_software_shader;
    shader.begin(context, pixels, clip);
    if (textured) {
        context.begin_texture_mapping(0, get_modelling(), *mesh);
        shader.sort_out_texture_mapping();
    }
    begin_write_image();

    SoftTriangles triangles(*this, block, normals, colours);
    const qvReflectionModelType model = context.reflection_model();
    const auto retexture = [&] {
        if (textured)
            shader.sort_out_texture_mapping();
    };
    // A draw quality may have the pixels of other methods lit too, which then read the normal
    // and the position: the polygon carries them.
    const qvPixelFunction colouring =
        textured ? context.render_pixel_ptr_saved() : shader.render_pixel_ptr();
    const int lit_pixels =
        colouring == render_pixel_lit || colouring == render_pixel_lit_with_reflectance_maps
            ? normal_mask | position_mask
            : 0;
    switch (method) {
    case qvPHONG_SHADING: {
        int mask = screen_mask | normal_mask;
        if (model == qvREFLECTION_SPECULAR) {
            int error = 0;
            context.create_reflectance_maps(&error);
            if (error) {
                // Kept after the block, unless the block lights textures per pixel for itself.
                context.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
                // Without maps the map function would paint only the emissive colour.
                if (textured &&
                    context.render_pixel_ptr_saved() == render_pixel_lit_with_reflectance_maps)
                    context.render_pixel_ptr_saved(render_pixel_lit);
                else if (shader.render_pixel_ptr() == render_pixel_lit_with_reflectance_maps)
                    shader.render_pixel_ptr(render_pixel_lit);
            } else {
                triangles.normals_to_view(true);
            }
        }
        if (context.reflection_model() == qvREFLECTION_SPECULAR_LOCAL)
            mask |= position_mask;
        triangles.mask(mask | (colours ? colour_mask : 0));
        if (normals && colours)
            triangles.draw<Method::phong, true, true>();
        else if (normals)
            triangles.draw<Method::phong, true, false>();
        else if (colours)
            triangles.draw<Method::phong, false, true>();
        else
            triangles.draw<Method::phong, false, false>();
        break;
    }
    case qvGOURAUD_SHADING: {
        const bool screen_door =
            context.current_reflection_attributes().use_screen_door_transparency();
        triangles.mask(screen_mask | colour_mask | (screen_door ? normal_mask : 0) | lit_pixels);
        if (normals && colours)
            triangles.draw<Method::gouraud, true, true>();
        else if (normals)
            triangles.draw<Method::gouraud, true, false>();
        else if (colours)
            triangles.draw<Method::gouraud, false, true>();
        else
            triangles.draw<Method::gouraud, false, false>();
        break;
    }
    case qvFLAT_SHADING:
        if (colours) {
            triangles.mask(screen_mask | colour_mask);
            shader.render_pixel_ptr(render_pixel_gouraud);
            retexture();
            triangles.draw<Method::flat_coloured, false, true>();
        } else if (model == qvREFLECTION_NONE) {
            triangles.mask(screen_mask);
            shader.render_pixel_ptr(render_pixel_flat);
            retexture();
            triangles.draw<Method::flat_unlit, false, false>();
        } else {
            const SurfColoursKept kept(context);
            triangles.mask(screen_mask | colour_mask | lit_pixels);
            triangles.draw<Method::flat_lit, false, false>();
        }
        break;
    default:
        qvSerr(qvERR_SHADING_TYPE_UNSUPPORTED);
        break;
    }

    if (textured)
        context.end_texture_mapping(0);
    end_write_image();
    shader.end();
}

void qvDriver::render_pixel_user_ptr(qvPixelFunction function) {
    the_software_shader->user_pixel_ptr(function);
}

void qvDriver::render_vertex_pixel_user_ptr(qvPixelFunction function) {
    the_software_shader->user_vertex_pixel_ptr(function);
}

void qvDriver::draw_triangle_block(const qvTriangleBlock& block) {
    // One polyline for every call keeps its room from block to block.
    static csPolyline3 edges;
    edges.clear();
    const giTriBlock* mesh = block.triangle_block();
    if (!mesh)
        return;
    const giBoxArrPoint3& nodes = mesh->nodes();
    const auto append = [&](int a, int b, int c) {
        edges.append(nodes[a]);
        edges.append(nodes[b]);
        edges.append(nodes[c]);
    };
    // A chain of strip order, (p0, p1, p2), (p2, p1, p3), (p2, p3, p4), ..., walks each new
    // triangle's edges from where the last one left off; closing it adds the edges still missing
    // from its last triangle. A chain ends at 32 triangles.
    const auto close = [&](const giTriangle& last, bool odd_last) {
        edges.append(nodes[last[2]]);
        edges.append(nodes[odd_last ? last[0] : last[1]]);
        polyline(edges);
    };
    const giTriangle* prev = nullptr;
    bool odd_step = true, odd_last = false;
    int count = 0;
    for (const giTriangle& cur : mesh->triangles()) {
        if (!within(cur, nodes.size()))
            continue;
        if (prev && count <= 94 && odd_step && cur[1] == (*prev)[1] && cur[0] == (*prev)[2]) {
            append(cur[0], cur[1], cur[2]);
            odd_last = true;
        } else if (prev && count <= 94 && !odd_step && cur[0] == (*prev)[0] &&
                   cur[1] == (*prev)[2]) {
            append(cur[1], cur[0], cur[2]);
            odd_last = false;
        } else {
            if (prev) {
                close(*prev, odd_last);
                edges.clear();
            }
            append(cur[1], cur[0], cur[2]);
            count = 0;
            odd_step = false;
            odd_last = false;
        }
        count += 3;
        odd_step = !odd_step;
        prev = &cur;
    }
    if (prev)
        close(*prev, odd_last);
}
