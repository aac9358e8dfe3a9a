#pragma once

/// \file
/// The redraws that a view can hand over to an action: two-pass transparency, the comparison of
/// two versions of a model in one picture, and showing what culling removed.

#include <qvs/base/colour.h>
#include <qvs/base/handle.h>
#include <qvs/element/graphical_element.h>
#include <qvs/render/view_render_network_action.h>

#include <array>

class giPoint3;
class giTriBlock;
class qvRenderer;

/// Draws the opaque triangle blocks first and, when the driver left transparent ones out, the
/// network again for those alone, so that they blend over everything opaque. Transparent blocks
/// are drawn in the order of the network, not sorted among themselves.
class qvViewRenderNetworkActionTPT : public qvViewRenderNetworkAction {
public:
    UT_DECLARE_TYPE(qvViewRenderNetworkActionTPT, qvViewRenderNetworkAction);

    qvViewRenderNetworkActionTPT() = default;

    void render_network(qvView& view, qvStructure& structure) override;
    /// 1 when the last redraw needed the transparent pass; 0 before the first.
    int contains_transparency() const override { return the_second_pass_ran; }

protected:
    qvViewRenderNetworkActionTPT(const qvViewRenderNetworkActionTPT& other)
        : qvViewRenderNetworkAction(other) {}

private:
    int the_second_pass_ran = 0;
};

/// Shows an old and a new version of a model in one picture, through the stencil buffer of the
/// OpenGL driver: where only the new one has material it is drawn in the male colour, where only
/// the old one has it in the female colour, and where both agree in the model colour, over a
/// background of its own. The structure handed to `render_network` is not drawn.
///
/// For its whole life the action makes every erase of its renderer clear the stencil buffer too.
/// The renderer is not held and must outlive the action; `supported` says whether it can run.
class qvViewRenderNetworkActionModelCompare : public qvViewRenderNetworkAction {
public:
    UT_DECLARE_TYPE(qvViewRenderNetworkActionModelCompare, qvViewRenderNetworkAction);

    /// Holds both models, which must not be null, and each wire that is not null. The surface
    /// approximation value goes to the models' surfaces in U and V; the depth offset, in view
    /// coordinates, moves the second model of a pass back so that it loses where they coincide.
    qvViewRenderNetworkActionModelCompare(qvStructure* old_model, qvStructure* new_model,
                                          qvStructure* old_wire, qvStructure* new_wire,
                                          double surface_approx, double depth_offset,
                                          qvRenderer* renderer);
    /// The other's settings and structures, for another renderer.
    qvViewRenderNetworkActionModelCompare(const qvViewRenderNetworkActionModelCompare& other,
                                          qvRenderer* renderer);
    qvViewRenderNetworkActionModelCompare&
    operator=(const qvViewRenderNetworkActionModelCompare&) = delete;
    ~qvViewRenderNetworkActionModelCompare() override;

    void background_colour(const gsColour& colour) { the_background_colour = colour; }
    void model_shade_colour(const gsColour& colour) { the_model_shade_colour = colour; }
    void male_shade_colour(const gsColour& colour) { the_male_shade_colour = colour; }
    void female_shade_colour(const gsColour& colour) { the_female_shade_colour = colour; }
    void old_model_wire_colour(const gsColour& colour) { the_old_wire_colour = colour; }
    void new_model_wire_colour(const gsColour& colour) { the_new_wire_colour = colour; }
    void show_old_wire(int on) { the_show_old_wire = on; }
    void show_new_wire(int on) { the_show_new_wire = on; }
    /// The wires are moved towards the eye by this many depth offsets.
    void wire_offset_multiple(double multiple) { the_wire_offset_multiple = multiple; }

    /// 1 when the renderer's current driver is an OpenGL driver with a stencil buffer.
    static int supported(qvRenderer* renderer);
    /// Makes `block` the quadrilateral abcd, as the triangles abc and acd.
    static void make_quad(const giPoint3& a, const giPoint3& b, const giPoint3& c,
                          const giPoint3& d, giTriBlock& block);

    /// Five passes, each a traversal of a structure of the action's own.
    void render_network(qvView& view, qvStructure& structure) override;

protected:
    void init(qvRenderer* renderer, qvStructure* old_model, qvStructure* new_model,
              qvStructure* old_wire, qvStructure* new_wire);
    /// The draw quality, shading and wire colour that each model pass starts with.
    void add_basic_elements(const gsColour& shade, const gsColour& wire, qvStructure& target);

private:
    qvRenderer* the_renderer = nullptr;
    int the_saved_erase_stencil = 0;
    qvStructure* the_old_model = nullptr;
    qvStructure* the_new_model = nullptr;
    qvStructure* the_old_wire = nullptr;
    qvStructure* the_new_wire = nullptr;
    int the_show_old_wire = 0;
    int the_show_new_wire = 0;
    double the_surface_approx;
    double the_depth_offset;
    double the_wire_offset_multiple = 10.0;
    gsColour the_background_colour{"teal"};
    gsColour the_model_shade_colour{220 / 255.0, 220 / 255.0, 220 / 255.0};
    gsColour the_male_shade_colour{0.0, 0.0, 1.0};
    gsColour the_female_shade_colour{1.0, 0.0, 0.0};
    gsColour the_old_wire_colour{"white"};
    gsColour the_new_wire_colour{"black"};
};

/// Draws a view as usual with culling on, then, when something was culled, draws what culling
/// removed in one colour over a darkened field of the culling extents.
class qvViewRNACullDebug : public qvViewRenderNetworkAction {
public:
    UT_DECLARE_TYPE(qvViewRNACullDebug, qvViewRenderNetworkAction);

    /// The colour in which the culled parts are drawn.
    explicit qvViewRNACullDebug(const gsColour& colour);
    ~qvViewRNACullDebug() override;

    void render_network(qvView& view, qvStructure& structure) override;

protected:
    qvViewRNACullDebug(const qvViewRNACullDebug& other) : qvViewRenderNetworkAction(other) {}

private:
    /// The colours and the surface draw style, each followed by its lock.
    std::array<qvHandle<qvGraphicalAttribute>, 6> the_attributes;
    std::array<qvHandle<qvGraphicalElement>, 6> the_locks;
};
