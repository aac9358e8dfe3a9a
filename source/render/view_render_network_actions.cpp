/*
 * Offers three replacements for the plain drawing of a view's network: two-pass transparency, a
 * five-pass comparison of an old and a new model, and a display of culling. The comparison builds
 * a short-lived structure for each pass and hands it to the view with its pass number, relying on
 * the depth and stencil that earlier passes left. It changes the renderer's stencil erasing for as
 * long as the action lives, whereas the culling display changes the culling mode only during a
 * draw.
 */
#include <qvs/render/view_render_network_actions.h>

#include <qvs/driver/driver.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/tblock/triangle_block.h>

// Two-pass transparency

void qvViewRenderNetworkActionTPT::render_network(qvView& view, qvStructure& structure) {
    // 1 if the opaque phase skipped transparent blocks and the network was traversed again,
    // otherwise 0.
    the_second_pass_ran = view.render_network_tpt(structure);
}

// Model comparison

qvViewRenderNetworkActionModelCompare::qvViewRenderNetworkActionModelCompare(
    qvStructure* old_model, qvStructure* new_model, qvStructure* old_wire, qvStructure* new_wire,
    double surface_approx, double depth_offset, qvRenderer* renderer)
    : the_surface_approx(surface_approx), the_depth_offset(depth_offset) {
    init(renderer, old_model, new_model, old_wire, new_wire);
}

// Flags, colours and offsets are copied, but init takes new references to the shared structures
// and saves the stencil setting of the renderer passed here, which need not be the source's.
qvViewRenderNetworkActionModelCompare::qvViewRenderNetworkActionModelCompare(
    const qvViewRenderNetworkActionModelCompare& other, qvRenderer* renderer)
    : qvViewRenderNetworkAction(other), the_show_old_wire(other.the_show_old_wire),
      the_show_new_wire(other.the_show_new_wire), the_surface_approx(other.the_surface_approx),
      the_depth_offset(other.the_depth_offset),
      the_wire_offset_multiple(other.the_wire_offset_multiple),
      the_background_colour(other.the_background_colour),
      the_model_shade_colour(other.the_model_shade_colour),
      the_male_shade_colour(other.the_male_shade_colour),
      the_female_shade_colour(other.the_female_shade_colour),
      the_old_wire_colour(other.the_old_wire_colour),
      the_new_wire_colour(other.the_new_wire_colour) {
    init(renderer, other.the_old_model, other.the_new_model, other.the_old_wire,
         other.the_new_wire);
}

qvViewRenderNetworkActionModelCompare::~qvViewRenderNetworkActionModelCompare() {
    // Gives back one reference per role, matching init, so a structure that serves in two roles is
    // released twice.
    for (qvStructure* held : {the_old_model, the_new_model, the_old_wire, the_new_wire})
        if (held)
            held->unreference();
    if (the_renderer)
        the_renderer->set_erase_stencil_buffer(the_saved_erase_stencil);
}

void qvViewRenderNetworkActionModelCompare::init(qvRenderer* renderer, qvStructure* old_model,
                                                 qvStructure* new_model, qvStructure* old_wire,
                                                 qvStructure* new_wire) {
    the_renderer = renderer;
    the_old_model = old_model;
    the_new_model = new_model;
    the_old_wire = old_wire;
    the_new_wire = new_wire;
    for (qvStructure* held : {the_old_model, the_new_model, the_old_wire, the_new_wire})
        if (held)
            held->reference();
    if (the_renderer) {
        // Read before it is overwritten, so that the destructor can put it back. Erasing must
        // clear the stencil because pass 2 leaves 1s in it, and those left from an earlier frame
        // would keep passes 3 to 5 from drawing there.
        the_saved_erase_stencil = the_renderer->get_erase_stencil_buffer();
        the_renderer->set_erase_stencil_buffer(1);
    }
}

// Answers 1 only for an OpenGL driver with at least one stencil bit, since the passes mask each
// other through that bit. The driver is queried between a begin and end of its own.
int qvViewRenderNetworkActionModelCompare::supported(qvRenderer* renderer) {
    if (!renderer)
        return 0;
    const qvDriver* driver = renderer->driver(-1);
    if (!driver || driver->type() != qvGL_DRIVER)
        return 0;
    renderer->begin();
    const int stencil_bits = static_cast<const qvGLDriver*>(driver)->get_int(qvDP_STENCIL_BITS, 0);
    renderer->end();
    return stencil_bits > 0;
}

// The corners must follow the outline in either direction, because both triangles share the
// diagonal from a to c. What the block held before is dropped.
void qvViewRenderNetworkActionModelCompare::make_quad(const giPoint3& a, const giPoint3& b,
                                                      const giPoint3& c, const giPoint3& d,
                                                      giTriBlock& block) {
    block = giTriBlock();
    for (const giPoint3& corner : {a, b, c, d})
        block.add_node(corner);
    block.add_triangle(0, 1, 2);
    block.add_triangle(0, 2, 3);
    gi_repage_tri_block(block);
}

// These go in ahead of any structure call, so that the called models are drawn under them. The
// shade colours faces and the wire colour lines; callers add later elements, such as the marking
// reflection, to replace part of this set.
void qvViewRenderNetworkActionModelCompare::add_basic_elements(const gsColour& shade,
                                                               const gsColour& wire,
                                                               qvStructure& target) {
    auto* quality = new qvDrawQuality;
    quality->triangle_block_rendering(qvUSE_HARDWARE_TRIANGLE_BLOCK);
    target.add(quality);
    target.add(new qvSurfColour(shade));
    target.add(new qvReflectionAttributes(0.1, 0.5, 0.0, 0.5, 100.0, gsColour(1.0, 1.0, 1.0),
                                          gsColour(0.0, 0.0, 0.0)));
    target.add(new qvShadingMethod(qvGOURAUD_SHADING));
    target.add(new qvReflectionModel(qvREFLECTION_SPECULAR));
    target.add(new qvBackFaceFlag(0));
    target.add(new qvSurfApprox(qvSurfApproxType(3), the_surface_approx, the_surface_approx));
    target.add(new qvLineColour(wire));
}

namespace {

/// A structure of the action's own for one pass, held while it is built and drawn.
qvHandle<qvStructure> pass_structure() {
    return qvHandle<qvStructure>(new qvClientStructure);
}

void shift(qvStructure& target, double z) {
    target.add(new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, giVector3(0, 0, z)));
}

void interior(qvStructure& target, qvInteriorStyleType style) {
    target.add(new qvInteriorStyle(style));
}

void call(qvStructure& target, qvStructure* called) {
    target.add(new qvStructureCall(called));
}

/// The reflection of the pass that marks where a model lies, drawn half transparent.
qvReflectionAttributes* marking_reflection() {
    auto* reflection = new qvReflectionAttributes;
    reflection->ambient(1.0);
    reflection->diffuse(1.0);
    // Works with the blending that set_pass_state turns on for passes 2 and 5, the two that use
    // this reflection.
    reflection->transmission(0.5);
    reflection->specular(0.0);
    return reflection;
}

} // namespace

// Draws the four held structures and ignores the one passed in. Passes 1 to 3 leave the new
// model's marked pixels over a background, and passes 4 and 5 fill in the rest with the new model
// and then the old one over it.
void qvViewRenderNetworkActionModelCompare::render_network(qvView& view, qvStructure&) {
    // With a multiple of 2 and a depth offset of 0.001 the wires move by 0.002, and by 0.001 in
    // pass 5, which takes half.
    const double wire_offset = the_wire_offset_multiple * the_depth_offset;
    const bool old_wire = the_old_wire && the_show_old_wire;
    const bool new_wire = the_new_wire && the_show_new_wire;
    {
        // Pass 1 draws the old model opaque with no special state. The depth it leaves is what the
        // new model is tested against in pass 2. The wires are shifted so that they do not tie in
        // depth with the faces they lie on.
        const qvHandle<qvStructure> pass = pass_structure();
        add_basic_elements(the_model_shade_colour, the_old_wire_colour, *pass);
        interior(*pass, qvINTERIOR_SOLID);
        call(*pass, the_old_model);
        if (old_wire) {
            shift(*pass, wire_offset);
            interior(*pass, qvINTERIOR_HOLLOW);
            call(*pass, the_old_wire);
        }
        view.render_network_model_compare(*pass, 1);
    }
    {
        // Pass 2 blends the new model over the old one and marks the stencil where it passes the
        // depth test. The faces are shifted against the sign of the wire offset, so that surfaces
        // common to both models do not tie with pass 1. The wires are added before that shift and
        // stay where they are.
        const qvHandle<qvStructure> pass = pass_structure();
        add_basic_elements(the_male_shade_colour, the_new_wire_colour, *pass);
        pass->add(marking_reflection());
        if (new_wire) {
            interior(*pass, qvINTERIOR_HOLLOW);
            call(*pass, the_new_wire);
        }
        shift(*pass, -the_depth_offset);
        interior(*pass, qvINTERIOR_SOLID);
        call(*pass, the_new_model);
        view.render_network_model_compare(*pass, 2);
    }
    {
        // Pass 3 paints the unmarked pixels with the background colour, which removes pass 1's
        // picture there and leaves the quad's depth for pass 4. The corners span the whole NPC
        // square and are turned into world coordinates, because the quad is drawn through the
        // view's camera like any other structure.
        giPoint3 corners[4] = {{-1, -1, -0.99}, {1, -1, -0.99}, {1, 1, -0.99}, {-1, 1, -0.99}};
        for (giPoint3& corner : corners)
            corner = view.transform(corner, qvNPC, qvWORLD);
        // Declared before the pass structure and so destroyed after its handle; the triangle block
        // is built from its address.
        giTriBlock quad;
        make_quad(corners[0], corners[1], corners[2], corners[3], quad);
        const qvHandle<qvStructure> pass = pass_structure();
        pass->add(new qvShadingMethod(qvFLAT_SHADING));
        pass->add(new qvReflectionModel(qvREFLECTION_NONE));
        pass->add(new qvSurfColour(the_background_colour));
        pass->add(new qvTriangleBlock(&quad, 0));
        view.render_network_model_compare(*pass, 3);
    }
    {
        // Pass 4 draws the new model again, now opaque and unshifted, in the pixels pass 2 did not
        // mark. Its depth is what the old model meets in pass 5.
        const qvHandle<qvStructure> pass = pass_structure();
        add_basic_elements(the_model_shade_colour, the_new_wire_colour, *pass);
        interior(*pass, qvINTERIOR_SOLID);
        call(*pass, the_new_model);
        if (new_wire) {
            shift(*pass, wire_offset);
            interior(*pass, qvINTERIOR_HOLLOW);
            call(*pass, the_new_wire);
        }
        view.render_network_model_compare(*pass, 4);
    }
    {
        // Pass 5 mirrors pass 2 with the models swapped: the old one is blended in where it passes
        // against the new one's depth, still only outside the marked pixels.
        const qvHandle<qvStructure> pass = pass_structure();
        add_basic_elements(the_female_shade_colour, the_old_wire_colour, *pass);
        pass->add(marking_reflection());
        shift(*pass, -the_depth_offset);
        interior(*pass, qvINTERIOR_SOLID);
        call(*pass, the_old_model);
        if (old_wire) {
            shift(*pass, 0.5 * wire_offset);
            interior(*pass, qvINTERIOR_HOLLOW);
            call(*pass, the_old_wire);
        }
        view.render_network_model_compare(*pass, 5);
    }
}

// Cull debugging

qvViewRNACullDebug::qvViewRNACullDebug(const gsColour& colour)
    : the_attributes{qvHandle<qvGraphicalAttribute>(new qvLineColour(colour)),
                     qvHandle<qvGraphicalAttribute>(new qvMarkerColour(colour)),
                     qvHandle<qvGraphicalAttribute>(new qvTextColour(colour)),
                     qvHandle<qvGraphicalAttribute>(new qvSurfColour(colour)),
                     qvHandle<qvGraphicalAttribute>(new qvBackFaceSurfColour(colour)),
                     qvHandle<qvGraphicalAttribute>(
                         new qvSurfDrawStyle(qvDEFAULT_SURF_DRAW_STYLE_VELL))},
      the_locks{qvHandle<qvGraphicalElement>(new qvLockAttribute(qvLINE_COLOUR)),
                qvHandle<qvGraphicalElement>(new qvLockAttribute(qvMARKER_COLOUR)),
                qvHandle<qvGraphicalElement>(new qvLockAttribute(qvTEXT_COLOUR)),
                qvHandle<qvGraphicalElement>(new qvLockAttribute(qvSURF_COLOUR)),
                qvHandle<qvGraphicalElement>(new qvLockAttribute(qvBACK_FACE_SURF_COLOUR)),
                qvHandle<qvGraphicalElement>(new qvLockAttribute(qvSURF_DRAW_STYLE))} {}

qvViewRNACullDebug::~qvViewRNACullDebug() = default;

// Draws the network normally and, if zones were culled, once more in debug mode with the fixed
// colours. The view must have a renderer, which qvView::render_network checks before it calls an
// action.
void qvViewRNACullDebug::render_network(qvView& view, qvStructure& structure) {
    qvRenderer& renderer = *view.renderer();
    const qvCullingMode saved = renderer.culling_mode();
    renderer.set_culling_mode(qvCULLING_DRAW_MODE_ENABLED);
    // The cull extents are in NPC, so two corners are converted to device coordinates and cut to
    // the renderer's size. What remains is painted dark blue, making the region used for culling
    // visible behind the model.
    const giBox2& extents = qvDriver::npc_cull_extents();
    const giPoint3 low = view.transform(giPoint3(extents.min.x, extents.min.y, 0), qvNPC, qvDC);
    const giPoint3 high = view.transform(giPoint3(extents.max.x, extents.max.y, 0), qvNPC, qvDC);
    giBox2 field(giPoint2(low.x, low.y), giPoint2(high.x, high.y));
    field.intersect(renderer.size());
    if (!field.empty())
        renderer.erase(field, gsColour(0.0, 0.0, 0.3), qvERASE_ZBUFFER);
    view.render_network_normal(structure);
    // Counted by the normal drawing just done, so it has to be read before the second one starts.
    if (renderer.num_culled_zones() > 0) {
        renderer.set_culling_mode(qvCULLING_DRAW_MODE_DEBUG);
        view.begin();
        // Both arrays follow the same order, so index i pairs an attribute with its own lock. The
        // attribute goes first and the lock then keeps the network's own settings from replacing
        // it.
        for (int i = 0; i < int(the_attributes.size()); ++i) {
            view.draw(the_attributes[i].get());
            view.draw(the_locks[i].get());
        }
        // render_network_normal would not do here, as it calls begin itself and the renderer is
        // already begun.
        view.execute_structure(&structure);
        view.end();
    }
    renderer.set_culling_mode(saved);
}
