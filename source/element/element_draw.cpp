// Where every element hands itself to a renderer: attributes to the entry of their type,
// primitives to the entry that installs their deferred groups and calls the driver, and control
// elements act on the renderer themselves.

#include <qvs/element/attributes.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/structure.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_flag.h>

// The attributes below that pass `this` hand the renderer the element's address and not a copy of
// its value. If a renderer keeps the pointer, the element has to live as long as that use.
void qvLineColour::draw(qvRenderer* renderer) const {
    renderer->line_colour(this);
}
void qvLineStyle::draw(qvRenderer* renderer) const {
    renderer->line_style(this);
}
void qvLineWidth::draw(qvRenderer* renderer) const {
    renderer->line_width(this);
}
void qvTextFontIndex::draw(qvRenderer* renderer) const {
    renderer->textfont_index(this);
}
void qvCharHeight::draw(qvRenderer* renderer) const {
    renderer->char_height(this);
}
void qvCharSpacing::draw(qvRenderer* renderer) const {
    renderer->char_spacing(this);
}
void qvCharExpansion::draw(qvRenderer* renderer) const {
    renderer->char_expansion(this);
}
void qvCharUpVector::draw(qvRenderer* renderer) const {
    renderer->char_upvector(this);
}
void qvCharLineWidth::draw(qvRenderer* renderer) const {
    renderer->char_line_width(this);
}
void qvTextPath::draw(qvRenderer* renderer) const {
    renderer->text_path(this);
}
void qvTextPrecision::draw(qvRenderer* renderer) const {
    renderer->text_precision(this);
}
void qvTextAlignment::draw(qvRenderer* renderer) const {
    renderer->text_alignment(this);
}
void qvTextColour::draw(qvRenderer* renderer) const {
    renderer->text_colour(this);
}
void qvTextCurveApprox::draw(qvRenderer* renderer) const {
    renderer->text_curve_approx(this);
}
void qvTextKerning::draw(qvRenderer* renderer) const {
    renderer->text_kerning(this);
}
void qvHatchStyle::draw(qvRenderer* renderer) const {
    renderer->hatch_style(this);
}
// The entry spells the name out as annotation_text_style, which helps when searching for the other
// side of this call.
void qvATextStyle::draw(qvRenderer* renderer) const {
    renderer->annotation_text_style(this);
}
void qvMarkerType::draw(qvRenderer* renderer) const {
    renderer->marker_type(this);
}
void qvMarkerColour::draw(qvRenderer* renderer) const {
    renderer->marker_colour(this);
}
void qvMarkerScale::draw(qvRenderer* renderer) const {
    renderer->marker_scale(this);
}
void qvMarkerPrecision::draw(qvRenderer* renderer) const {
    renderer->marker_precision(this);
}
void qvLightSetIndex::draw(qvRenderer* renderer) const {
    renderer->lightset_index(this);
}
void qvLightState::draw(qvRenderer* renderer) const {
    renderer->light_state(this);
}
void qvShadingMethod::draw(qvRenderer* renderer) const {
    renderer->shading_method(this);
}
void qvReflectionModel::draw(qvRenderer* renderer) const {
    renderer->reflection_model(this);
}
void qvSurfColour::draw(qvRenderer* renderer) const {
    renderer->surf_colour(this);
}
void qvReflectionAttributes::draw(qvRenderer* renderer) const {
    renderer->reflection_attributes(this);
}
void qvBackFaceSurfColour::draw(qvRenderer* renderer) const {
    renderer->back_face_surf_colour(this);
}
void qvBackFaceReflectionAttributes::draw(qvRenderer* renderer) const {
    renderer->back_face_reflection_attributes(this);
}
void qvBackFaceFlag::draw(qvRenderer* renderer) const {
    renderer->back_face_flag(this);
}
// One entry serves all texture units. The unit is part of the attribute's type code, as
// of_its_own_type in attribute_array.cpp relies on, so it reaches the renderer with the element
// itself. The same holds for the two texture attributes below.
void qvTextureFlag::draw(qvRenderer* renderer) const {
    renderer->texture_flag(this);
}
void qvTextureCoordGen::draw(qvRenderer* renderer) const {
    renderer->texture_coord_gen(this);
}
void qvTexture::draw(qvRenderer* renderer) const {
    renderer->texture(this);
}
void qvTriangleBlockShading::draw(qvRenderer* renderer) const {
    renderer->triangle_block_shading(this);
}
void qvZbufferFlag::draw(qvRenderer* renderer) const {
    renderer->zbuffer_flag(this);
}
void qvInteriorStyle::draw(qvRenderer* renderer) const {
    renderer->interior_style(this);
}
void qvPolygonMode::draw(qvRenderer* renderer) const {
    renderer->polygon_mode(this);
}
void qvPointCloudAtts::draw(qvRenderer* renderer) const {
    renderer->point_cloud_atts(this);
}
void qvSLP::draw(qvRenderer* renderer) const {
    renderer->slp(this);
}
void qvSurfCharacteristic::draw(qvRenderer* renderer) const {
    renderer->surf_characteristic(this);
}
void qvCurveApprox::draw(qvRenderer* renderer) const {
    renderer->curve_approx(this);
}
void qvSurfDrawStyle::draw(qvRenderer* renderer) const {
    renderer->surf_draw_style(this);
}
void qvSurfApprox::draw(qvRenderer* renderer) const {
    renderer->surf_approx(this);
}
void qvColourApproximationIndex::draw(qvRenderer* renderer) const {
    renderer->colour_approximation_index(this);
}
void qvCameraIndex::draw(qvRenderer* renderer) const {
    renderer->camera_index(this);
}
void qvPickID::draw(qvRenderer* renderer) const {
    renderer->pick_id(this);
}
// Passes the set of names instead of the element, as does the removal below, so the renderer gets
// no pointer to the element from this call.
void qvAddToNameSet::draw(qvRenderer* renderer) const {
    renderer->add_to_name_set(name_set());
}
void qvRemoveFromNameSet::draw(qvRenderer* renderer) const {
    renderer->remove_from_name_set(name_set());
}
// Bounding boxes do not come through here: qvClientStructure::bounding_box reads these elements
// itself. A change to how transforms combine has to be made in both places, or boxes and drawings
// will disagree.
void qvLocalTransform::draw(qvRenderer* renderer) const {
    renderer->local_transform(this);
}
void qvDrawQuality::draw(qvRenderer* renderer) const {
    renderer->draw_quality(this);
}

// Primitives are passed by dereferencing `this`, so the entry's parameter type can tell apart
// classes that share an entry name.
void qvLine::draw(qvRenderer* renderer) const {
    renderer->line(*this);
}
void qvPolyline::draw(qvRenderer* renderer) const {
    // Hands over the polyline it holds and not the element, and dereferences it without a test, so
    // there has to be one.
    renderer->polyline(*polyline());
}
void qvTriangleBlock::draw(qvRenderer* renderer) const {
    renderer->triangle_block(*this);
}
void qvConicCurve::draw(qvRenderer* renderer) const {
    renderer->conic_curve(*this);
}
void qvCurve::draw(qvRenderer* renderer) const {
    renderer->curve(*this);
}
void qvCurveOnSurf::draw(qvRenderer* renderer) const {
    renderer->curve_on_surf(*this);
}
void qvSurf::draw(qvRenderer* renderer) const {
    renderer->surf(*this);
}
void qvFace::draw(qvRenderer* renderer) const {
    renderer->face(*this);
}
void qvNurbCurve::draw(qvRenderer* renderer) const {
    renderer->nurb_curve(*this);
}
void qvNurbSurf::draw(qvRenderer* renderer) const {
    renderer->nurb_surf(*this);
}
void qvBezCurve::draw(qvRenderer* renderer) const {
    renderer->bez_curve(*this);
}
void qvBezSurf::draw(qvRenderer* renderer) const {
    renderer->bez_surf(*this);
}
void qvText2D::draw(qvRenderer* renderer) const {
    renderer->text2d(*this);
}
void qvText::draw(qvRenderer* renderer) const {
    renderer->text3d(*this);
}
void qvAnnotationText::draw(qvRenderer* renderer) const {
    renderer->annotation_text3d(*this);
}
void qvMarkers::draw(qvRenderer* renderer) const {
    renderer->markers3d(*this);
}
void qvPointCloud::draw(qvRenderer* renderer) const {
    renderer->point_cloud(*this);
}
void qvPolyline3::draw(qvRenderer* renderer) const {
    renderer->polyline3(*this);
}
void qvPolymark3::draw(qvRenderer* renderer) const {
    renderer->polymark3(*this);
}
// Uses the same entry name as qvPolyline3, and qvFloatPolymark3 the same as qvPolymark3. The
// static type of the argument decides what is called.
void qvFloatPolyline3::draw(qvRenderer* renderer) const {
    renderer->polyline3(*this);
}
void qvFloatPolymark3::draw(qvRenderer* renderer) const {
    renderer->polymark3(*this);
}

void qvBox2::draw(qvRenderer* renderer) const {
    // Maps the parameters 0 and 1 of each direction to a corner, and lifts the flat point to z =
    // 0.
    const auto at = [this](double u, double v) { return point(u, v).xyz(0); };
    // The first corner is repeated to close the loop: five points for four edges. The polyline is
    // a temporary that ends with this call.
    renderer->polyline(csPolyline3{at(0, 0), at(1, 0), at(1, 1), at(0, 1), at(0, 0)});
}

void qvBox3::draw(qvRenderer* renderer) const {
    // Here u, v and w choose a side of the box along its three directions, so the eight
    // combinations of 0 and 1 are its corners.
    const auto at = [this](double u, double v, double w) { return point(u, v, w); };
    // The bottom loop, the edge up at (0, 0) and the top loop, then the other three edges up.
    renderer->polyline(csPolyline3{at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0), at(0, 0, 0),
                                   at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1),
                                   at(0, 0, 1)});
    // The ten points above cover nine edges: four at the bottom, one up and four at the top. These
    // three calls add the rest, so the twelve edges are drawn once each.
    renderer->polyline(csPolyline3{at(1, 0, 0), at(1, 0, 1)});
    renderer->polyline(csPolyline3{at(1, 1, 0), at(1, 1, 1)});
    renderer->polyline(csPolyline3{at(0, 1, 0), at(0, 1, 1)});
}

namespace {

/// Whether a structure call of this filter draws a structure of mask `theirs`.
bool passes_vis_filter(qvVisFilterOp op, unsigned ours, qvStructure* structure,
                       qvVisFilterCallback callback) {
    const unsigned theirs = structure->vis_mask();
    // Switches on an int because two of the operations, 3 and 4, are given as bare numbers. As an
    // example for the cases, take ours = 6 and theirs = 3: or gives 7, and gives 2, xor gives 5,
    // so those three draw, while 3 and 4 do not.
    switch (static_cast<int>(op)) {
    case qvVIS_FILTER_NONE:
        return true;
    case qvVIS_FILTER_OR:
        // Fails just when both masks are 0, which makes it the opposite of case 3.
        return (ours | theirs) != 0;
    case qvVIS_FILTER_AND:
        return (ours & theirs) != 0;
    case 3:
        return ours == 0 && theirs == 0;
    case 4:
        // The opposite of the and filter: draws when the masks share no bit, which includes a mask
        // of 0 on either side.
        return (ours & theirs) == 0;
    case qvVIS_FILTER_XOR:
        // Draws when the masks differ in at least one bit; equal masks, such as 6 and 6, hide the
        // structure.
        return (ours ^ theirs) != 0;
    case qvVIS_FILTER_CALLBACK:
        // With no callback installed the structure is drawn; otherwise a result other than 0 draws
        // it.
        return !callback || callback(structure, ours) != 0;
    default:
        // An unknown operation hides the structure.
        return false;
    }
}

} // namespace

void qvStructureCall::draw(qvRenderer* renderer) const {
    qvStructure* called = structure();
    // The null test has to come first, since the filter reads the called structure's mask. The
    // filter's operation, mask and callback come from the renderer, so one call element can draw
    // in one renderer and not in another.
    if (called && passes_vis_filter(renderer->vis_filter_op(), renderer->vis_mask(), called,
                                    renderer->vis_filter_callback()))
        renderer->render_structure_using_fptr(*called);
}

void qvLockAttribute::draw(qvRenderer* renderer) const {
    // Just the type code is passed; the lock itself is not recorded in this element.
    renderer->lock_attribute(locked_type());
}
void qvUnlockAttribute::draw(qvRenderer* renderer) const {
    renderer->unlock_attribute(unlocked_type());
}
void qvNewPlot::draw(qvRenderer* renderer) const {
    renderer->new_plot(*this);
}
qvView* qvClearZbufferAppElement::find_view(qvRenderer* renderer) const {
    // The cast relies on the object kept for qvCAMERA_INDEX being a qvCameraIndex. The result may
    // be null, in which case the search by camera is skipped.
    const auto* index = static_cast<const qvCameraIndex*>(renderer->pipeline_query(qvCAMERA_INDEX));
    const qvCamera* camera = index ? renderer->camera(index->index()) : nullptr;
    if (camera) {
        // The increment in the condition moves to a view before it() is read, and ends the loop
        // when it yields false.
        for (auto it = qvS::view_it(); ++it;) {
            // The view is cast to a camera pointer and compared by address, so another camera with
            // equal settings does not match.
            if (static_cast<const qvCamera*>(it()) == camera)
                return it();
        }
    }
    // Reached when there is no camera index, no camera for it, or no view with that camera; the
    // view is then looked up at the point (0, 0).
    return qvS::find_view(renderer, giPoint2(0, 0));
}

void qvClearZbufferAppElement::draw(qvRenderer* renderer) const {
    // Clears through the view if one is found. Without one the renderer clears its own depth
    // buffer over its full size.
    if (qvView* view = find_view(renderer))
        view->clear_zbuffer();
    else
        renderer->clear_zbuffer(renderer->size());
}
