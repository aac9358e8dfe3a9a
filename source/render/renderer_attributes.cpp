/*
 * Puts attributes into force: each is recorded on the_pipeline_context_stack and handed to
 * the_driver in the form the driver takes. The plain ones go through enter, which asks applies
 * first and does nothing when it refuses. Those that name a table entry (font, colour
 * approximation, camera, light set) look it up themselves and also keep the index in use, which
 * later code such as begin_read_image reads back. Local transforms take neither path and change
 * the driver's modelling transform directly, inside the push and pop that begin and end make.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/base/table.h>
#include <qvs/driver/driver.h>
#include <qvs/element/attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/font/font_base.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/render/camera.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_flag.h>

// A refused attribute reaches neither the stack nor the driver, so the two stay in step. The stack
// is set before send runs, so whatever send works out already finds the new attribute recorded.
template <class Send>
void qvRenderer::enter(const qvGraphicalAttribute& attribute, bool while_picking, Send send) {
    if (!applies(attribute, while_picking))
        return;
    the_pipeline_context_stack->set(attribute);
    send();
}

namespace {

// Passed unchanged to applies. Colours, reflection attributes and the back-face, texture and
// z-buffer flags pass false; fonts, widths, text layout and table indexes pass true.
constexpr bool not_while_picking = false;
constexpr bool while_picking = true;

} // namespace

// Serves both line widths and character line widths, which share the same unit query. A width not
// in millimetres is returned untouched; one in millimetres goes through line_width_steps along
// with the size of a pixel, so a driver with 4 pixels per mm passes 0.25.
template <class Width>
double qvRenderer::width_in_pixels(const Width& width) const {
    if (width.line_width_units() != qvLineWidthUnits_MM)
        return width.line_width();
    return the_data->line_width_steps.width_in_pixels(width.line_width(),
                                                      1.0 / the_driver->pixels_per_mm());
}

// The colour is resolved by indirect inside the callback, so no lookup is made for an attribute
// that applies refuses. The other colour setters rely on the same order.
void qvRenderer::line_colour(const qvLineColour* colour) {
    enter(*colour, not_while_picking, [&] { the_driver->line_colour(indirect(*colour)); });
}

void qvRenderer::line_style(const qvLineStyle* style) {
    enter(*style, while_picking, [&] { the_driver->line_style(style->line_style_type()); });
}

void qvRenderer::line_width(const qvLineWidth* width) {
    enter(*width, while_picking, [&] { the_driver->line_width(width_in_pixels(*width)); });
}

// Written out instead of using enter because the font must be fetched from the table and its index
// kept. There is no fallback entry here: an empty slot passes a null font on, and the index stays
// as asked.
void qvRenderer::textfont_index(const qvTextFontIndex* index) {
    if (!applies(*index, while_picking))
        return;
    const int i = index->index();
    the_current_font_table_index = i;
    set_driver_text_font(static_cast<qvTextFont*>((*the_font_table)[i]), i);
    the_pipeline_context_stack->set(*index);
}

// Works out text_font_ok, then gives the driver the font whatever the outcome, null included. An
// unusable font is reported unless its index is 0, so an empty first slot stays silent.
void qvRenderer::set_driver_text_font(qvTextFont* font, int index) {
    text_font_ok = font && font->status() == qvFONT_OK;
    if (!text_font_ok && index != 0)
        qvSerr(qvERR_TEXT_FONT_INVALID);
    // On a PEX driver a null font still counts as usable. With index 3 empty, the error above is
    // raised, yet text_font_ok ends as 1; a font that exists with a bad status keeps it 0.
    if (!font && the_driver->type() == qvPEX_DRIVER)
        text_font_ok = 1;
    the_driver->set_text_font(font);
}

void qvRenderer::char_height(const qvCharHeight* height) {
    enter(*height, while_picking, [&] { the_driver->char_height(*height); });
}

void qvRenderer::char_spacing(const qvCharSpacing* spacing) {
    enter(*spacing, while_picking, [&] { the_driver->char_spacing(*spacing); });
}

void qvRenderer::char_expansion(const qvCharExpansion* expansion) {
    enter(*expansion, while_picking, [&] { the_driver->char_expansion(*expansion); });
}

void qvRenderer::char_upvector(const qvCharUpVector* up) {
    enter(*up, while_picking, [&] { the_driver->char_upvector(*up); });
}

void qvRenderer::char_line_width(const qvCharLineWidth* width) {
    enter(*width, while_picking, [&] { the_driver->char_line_width(width_in_pixels(*width)); });
}

void qvRenderer::text_path(const qvTextPath* path) {
    enter(*path, while_picking, [&] { the_driver->text_path(*path); });
}

void qvRenderer::text_precision(const qvTextPrecision* precision) {
    enter(*precision, while_picking, [&] { the_driver->text_precision(*precision); });
}

void qvRenderer::text_alignment(const qvTextAlignment* alignment) {
    enter(*alignment, while_picking, [&] { the_driver->text_alignment(*alignment); });
}

void qvRenderer::text_colour(const qvTextColour* colour) {
    enter(*colour, not_while_picking, [&] { the_driver->text_colour(indirect(*colour)); });
}

void qvRenderer::text_curve_approx(const qvTextCurveApprox* approx) {
    enter(*approx, not_while_picking, [&] { the_driver->text_curve_approx(*approx); });
}

void qvRenderer::text_kerning(const qvTextKerning* kerning) {
    enter(*kerning, while_picking, [&] { the_driver->text_kerning(*kerning); });
}

void qvRenderer::hatch_style(const qvHatchStyle* style) {
    enter(*style, not_while_picking, [&] { the_driver->hatch_style(*style); });
}

void qvRenderer::annotation_text_style(const qvATextStyle* style) {
    enter(*style, while_picking, [&] { the_driver->annotation_text_style(*style); });
}

void qvRenderer::marker_type(const qvMarkerType* type) {
    enter(*type, while_picking, [&] { the_driver->marker_type(*type); });
}

void qvRenderer::marker_colour(const qvMarkerColour* colour) {
    enter(*colour, not_while_picking, [&] { the_driver->marker_colour(indirect(*colour)); });
}

void qvRenderer::marker_scale(const qvMarkerScale* scale) {
    enter(*scale, while_picking, [&] { the_driver->marker_scale(*scale); });
}

void qvRenderer::marker_precision(const qvMarkerPrecision* precision) {
    enter(*precision, while_picking, [&] { the_driver->marker_precision(*precision); });
}

void qvRenderer::interior_style(const qvInteriorStyle* style) {
    enter(*style, while_picking, [&] { the_driver->interior_style(*style); });
}

void qvRenderer::polygon_mode(const qvPolygonMode* mode) {
    enter(*mode, while_picking, [&] { the_driver->polygon_mode(*mode); });
}

void qvRenderer::point_cloud_atts(const qvPointCloudAtts* atts) {
    enter(*atts, while_picking, [&] { the_driver->point_cloud_atts(*atts); });
}

void qvRenderer::slp(const qvSLP* program) {
    enter(*program, while_picking, [&] { the_driver->slp(*program); });
}

void qvRenderer::surf_characteristic(const qvSurfCharacteristic* characteristic) {
    enter(*characteristic, while_picking,
          [&] { the_driver->surf_characteristic(*characteristic); });
}

void qvRenderer::curve_approx(const qvCurveApprox* approx) {
    enter(*approx, while_picking, [&] { the_driver->curve_approx(*approx); });
}

void qvRenderer::surf_draw_style(const qvSurfDrawStyle* style) {
    enter(*style, while_picking, [&] { the_driver->surf_draw_style(*style); });
}

void qvRenderer::surf_approx(const qvSurfApprox* approx) {
    enter(*approx, while_picking, [&] { the_driver->surf_approx(*approx); });
}

// An index without an entry falls back to entry 0. The table index kept is the one really used,
// while the stack records the attribute as given: if 7 is empty, the renderer keeps 0 and the
// stack holds the attribute that says 7.
void qvRenderer::colour_approximation_index(const qvColourApproximationIndex* index) {
    if (!applies(*index, while_picking))
        return;
    int i = index->index();
    qvColourApproximation* approximation = colour_approximation(i);
    if (!approximation) {
        i = 0;
        approximation = colour_approximation(0);
    }
    the_current_colour_approximation_table_index = i;
    the_driver->set_colour_approximation(approximation);
    the_pipeline_context_stack->set(*index);
}

void qvRenderer::camera_index(const qvCameraIndex* index) {
    if (!applies(*index, while_picking))
        return;
    int i = index->index();
    qvCamera* chosen = camera(i);
    if (!chosen) {
        i = 0;
        chosen = camera(0);
    }
    // Unlike the other tables, cameras have a second fallback: with entry 0 empty as well, the
    // spare camera is used and the kept index still reads 0.
    if (!chosen)
        chosen = the_spare_camera.get();
    the_current_camera_table_index = i;
    // The scale is written into the chosen camera itself, and must be set before the driver is
    // given the camera.
    chosen->pixels_per_mm(the_pixels_per_mm);
    the_driver->camera(chosen);
    the_pipeline_context_stack->set(*index);
}

// Does not ask applies and records nothing on the stack, so the driver's modelling stack is what
// undoes it.
void qvRenderer::local_transform(const qvLocalTransform* transform) {
    switch (transform->coordinate_system()) {
    case qvLOCAL_TRANSFORM_COORD_SYS_WORLD:
        the_driver->set_modelling(*transform, transform->xform_type());
        break;
    case qvLOCAL_TRANSFORM_COORD_SYS_VIEW: {
        // A move measured in view coordinates, taken back into modelling coordinates.
        const giVector3 in_model =
            the_driver->get_model2view().inverse() * transform->translation();
        // Only the translation counts in view coordinates, and it is pre-concatenated whatever
        // xform_type says. If model to view is a plain scale by 2, a view move of (4, 0, 0)
        // becomes (2, 0, 0) in the model.
        the_driver->set_modelling(giXform3(giXformTranslate, in_model), qvXFORM_PRE_CONCATENATE);
        break;
    }
    default:
        break;
    }
}

// Follows the colour approximation's rule for a missing entry: entry 0 is used and 0 is kept, with
// the stack still holding the index asked for.
void qvRenderer::lightset_index(const qvLightSetIndex* index) {
    if (!applies(*index, while_picking))
        return;
    int i = index->index();
    qvLightSet* set = lightset(i);
    if (!set) {
        i = 0;
        set = lightset(0);
    }
    the_current_lightset_table_index = i;
    the_driver->lightset(set);
    the_pipeline_context_stack->set(*index);
}

void qvRenderer::light_state(const qvLightState* state) {
    enter(*state, while_picking, [&] { the_driver->light_state(*state); });
}

void qvRenderer::shading_method(const qvShadingMethod* method) {
    enter(*method, while_picking, [&] { the_driver->shading_method(method->method()); });
}

void qvRenderer::reflection_model(const qvReflectionModel* model) {
    enter(*model, while_picking, [&] { the_driver->reflection_model(model->model()); });
}

void qvRenderer::surf_colour(const qvSurfColour* colour) {
    enter(*colour, not_while_picking, [&] { the_driver->surf_colour(indirect(*colour)); });
}

void qvRenderer::reflection_attributes(const qvReflectionAttributes* attributes) {
    enter(*attributes, not_while_picking, [&] { the_driver->reflection_attributes(*attributes); });
}

void qvRenderer::back_face_surf_colour(const qvBackFaceSurfColour* colour) {
    enter(*colour, not_while_picking,
          [&] { the_driver->back_face_surf_colour(indirect(*colour)); });
}

void qvRenderer::back_face_reflection_attributes(const qvBackFaceReflectionAttributes* attributes) {
    enter(*attributes, not_while_picking,
          [&] { the_driver->back_face_reflection_attributes(*attributes); });
}

void qvRenderer::back_face_flag(const qvBackFaceFlag* flag) {
    enter(*flag, not_while_picking, [&] { the_driver->back_face_flag(flag->value()); });
}

// Entered with not_while_picking although the texture and its coordinate generator pass
// while_picking, so applies may accept those and refuse this one.
void qvRenderer::texture_flag(const qvTextureFlag* flag) {
    enter(*flag, not_while_picking, [&] { the_driver->texture_flag(*flag); });
}

void qvRenderer::texture_coord_gen(const qvTextureCoordGen* generator) {
    enter(*generator, while_picking, [&] { the_driver->texture_coord_gen(*generator); });
}

void qvRenderer::texture(const qvTexture* texture) {
    enter(*texture, while_picking, [&] { the_driver->texture(*texture); });
}

void qvRenderer::triangle_block_shading(const qvTriangleBlockShading* shading) {
    enter(*shading, while_picking, [&] { the_driver->triangle_block_shading(*shading); });
}

// Separate from always_enable_zbuffer, which goes straight to the GL drivers and is not recorded
// on the stack.
void qvRenderer::zbuffer_flag(const qvZbufferFlag* flag) {
    enter(*flag, not_while_picking, [&] { the_driver->zbuffer_flag(*flag); });
}
