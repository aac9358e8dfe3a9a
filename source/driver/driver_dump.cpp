/*
 * Writes the driver's whole state as text for debugging. print() goes from the capabilities to the
 * members and, if depth is above 1, to the objects the driver points to. The capabilities are
 * asked through operator(), so the dump shows the answers callers get; those of a yes or no kind
 * take their wording from a table and the rest have a case of their own. Members appear mostly as
 * values and addresses, while held objects write their own dumps under a label, or 0 when absent.
 */
#include <qvs/driver/driver.h>

#include <qvs/element/polygon_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/font/font_base.h>
#include <qvs/platform/utility/stream_format.h>
#include <qvs/render/camera.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/shading_context.h>
#include <qvs/shading/software_shader.h>
#include <qvs/shading/zbuffer.h>

#include <ostream>

namespace {

/// Writes one line of the dump; every line reaches the stream at once.
template <class... Values>
void dump_line(std::ostream& out, const Values&... values) {
    (out << ... << values) << std::endl;
}

/// What a capability that answers yes or no says in each case.
struct Sentence {
    // The key that sentence_of() looks for.
    qvDriverCapability capability;
    // Printed when operator() answers anything but 0.
    const char* has;
    // Printed when operator() answers 0.
    const char* lacks;
};

// Holds the capabilities that one sentence can describe. Those whose answer is a number, or
// depends on a second argument, must stay out: print_capabilities() looks here first, and a row
// would keep it from reaching their case in the switch. The order of the rows does not affect the
// dump, which follows the values of the enum.
constexpr Sentence sentences[] = {
    {qvCAN_PICK, "Driver can do picking", "Driver cannot do picking"},
    {qvCAN_TURN_OFF_NEAR_FAR_CLIPPING, "Driver can turn off near/far clipping",
     "Driver cannot turn off near/far clipping"},
    {qvHAS_HARDWARE_NURB_CURVE, "Driver has hardware nurb curves",
     "Driver has no hardware nurb curves"},
    {qvHAS_HARDWARE_BEZ_CURVE, "Driver has hardware bezier curves",
     "Driver has no hardware bezier curves"},
    {qvHAS_HARDWARE_NURB_SURF, "Driver has hardware nurb surfaces",
     "Driver has no hardware nurb surfaces"},
    {qvHAS_HARDWARE_BEZ_SURF, "Driver has hardware bezier surfaces",
     "Driver has no hardware bezier surfaces"},
    {qvHAS_HARDWARE_CONIC_CURVE, "Driver has hardware conic curves",
     "Driver has no hardware conic curves"},
    {qvCAN_DOUBLE_BUFFER, "Driver can double buffer", "Driver cannot double buffer"},
    {qvHAS_HARDWARE_MARKERS, "Driver has hardware markers", "Driver has no hardware markers"},
    {qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING, "Driver has hardware triangle block rendering",
     "Driver has no hardware triangle block rendering"},
    {qvCAN_DITHER, "Driver can dither", "Driver cannot dither"},
    {qvHAS_HARDWARE_ZBUFFER, "Driver has a hardware z-buffer", "Driver has no hardware z-buffer"},
    {qvCAN_READ_WRITE_HARDWARE_ZBUFFER, "Driver can read/write hardware z-buffer",
     "Driver cannot read/write hardware z-buffer"},
    {qvHAS_PIXEL_RECTS, "Driver has fast pixel rectangles", "Driver has no fast pixel rectangles"},
    {qvCAN_ANTIALIAS_LINES, "Driver can antialias lines", "Driver cannot antialias lines"},
    {qvHAS_XOR_MODE, "Driver can do xor graphics", "Driver cannot do xor graphics"},
    {qvHAS_LINE_WIDTHS, "Driver has variable line widths", "Driver has no variable line widths"},
    {qvCAN_DO_TWO_PASS_TRANSPARENCY, "Driver can do two pass transparency",
     "Driver cannot do two pass transparency"},
    {qvHAS_BITMAP_RENDERING, "Driver can do bitmap rendering", "Driver cannot do bitmap rendering"},
    {qvIS_VECTOR_DEVICE, "Driver is a vector", "Driver is not a vector device"},
    {qvHAS_ARB_MULTITEXTURE, "Driver has ARB multitexture extension",
     "Driver doesn't have ARB multitexture extension"},
    {qvHAS_ARB_TEXTURE_BORDER_CLAMP, "Driver has ARB texture border clamp extension",
     "Driver doesn't have ARB texture border clamp extension"},
    {qvHAS_WGL_SWAP_INTERVAL_EXT, "Driver has wgl swap interval extension",
     "Driver doesn't have wgl swap interval extension"},
};

// Finds the row by a linear search; the first match wins. The result points into the static table,
// so it stays valid and must not be freed.
const Sentence* sentence_of(qvDriverCapability capability) {
    for (const Sentence& sentence : sentences) {
        if (sentence.capability == capability)
            return &sentence;
    }
    // Null tells the caller that the capability needs more than a yes or no sentence.
    return nullptr;
}

/// The label with the pointer, and a second line with the matrix when there is one.
void matrix_lines(std::ostream& out, const char* label, const giXform3* matrix) {
    // The cast makes the stream write the address, whatever operators exist for giXform3 pointers.
    // A null matrix gives this line alone.
    dump_line(out, label, static_cast<const void*>(matrix));
    if (matrix)
        dump_line(out, label, *matrix);
}

/// The label and the object's own dump, or the label's "is 0" form for a null pointer.
template <class Dump>
void held_object(std::ostream& out, const char* label, const void* object, const Dump& dump) {
    // The label ends without a line break, so the object's dump carries on along the same line.
    // The callback runs for a non-null object only, which lets the callers dereference the pointer
    // in it without a test; for null the line reads, for example, "the_font is 0".
    out << label;
    if (object)
        dump();
    else
        dump_line(out, '0');
}

} // namespace

// With a depth of 1 or less the dump stops after the members. With more it goes on to the held
// objects, and the nested dumps that take a depth get at most depth - 1: a depth of 2 gives them
// 1, and 0 is passed where no deeper output is wanted.
void qvDriver::print(std::ostream& out, int depth) const {
    const utScopedFormat format(out);
    dump_line(out, "qvDriver {");
    dump_line(out, "driver capabilities: ");
    print_capabilities(out);
    print_members(out);
    if (depth > 1)
        print_held_objects(out, depth);
    dump_line(out, "}");
}

void qvDriver::print_capabilities(std::ostream& out) const {
    // Walks the enum by number from 0 up to qvMAX_DRIVER_CAPABILITY, so a newly added capability
    // turns up in the dump even before it has a wording here.
    for (int index = 0; index < qvMAX_DRIVER_CAPABILITY; ++index) {
        const auto capability = qvDriverCapability(index);
        // The table has priority; the switch below sees only capabilities without a row in it.
        if (const Sentence* sentence = sentence_of(capability)) {
            dump_line(out, (*this)(capability) ? sentence->has : sentence->lacks);
            continue;
        }
        switch (capability) {
        case qvHAS_LINE_STYLE:
            // Relies on the line styles being consecutive from qvSOLID_LINE to qvCENTRE_LINE, both
            // included. qvDriver's own operator() answers 1 for every style, so there each of them
            // prints as present.
            for (int style = qvSOLID_LINE; style <= qvCENTRE_LINE; ++style)
                dump_line(out,
                          (*this)(capability, style) ? "Driver has line style of type "
                                                     : "Driver has no line style of type ",
                          qvLineStyleType(style));
            break;
        case qvHAS_SHADING_METHOD:
            // Asks about the values 0 to 3 one by one. qvDriver's own operator() says yes just to
            // flat, Gouraud and Phong shading, so a value that is none of these prints as "no
            // shading method".
            for (int method = 0; method <= 3; ++method)
                dump_line(out,
                          (*this)(capability, method) ? "Driver has shading method of type "
                                                      : "Driver has no shading method of type ",
                          qvShadingMethodType(method));
            break;
        case qvHAS_DEPTH_CUEING:
            // qvDriver's own operator() has no case for depth cueing and answers 0, which gives
            // four lines of "no depth cueing" unless a derived driver answers otherwise.
            for (int cue = 0; cue <= 3; ++cue)
                dump_line(out,
                          (*this)(capability, cue) ? "Driver has depth cueing of type "
                                                   : "Driver has no depth cueing of type ",
                          qvDepthCueType(cue));
            break;
        case qvNUMBER_OF_PLANES:
            // Here the answer is a count and not a flag, so it goes into the text as it is.
            dump_line(out, "Driver has ", (*this)(capability), " number of planes");
            break;
        case qvCOLOUR_TABLE_SIZE:
            // Follows from the number of planes in qvDriver's own operator(): 8 planes print 256.
            dump_line(out, "Driver colour table size is ", (*this)(capability));
            break;
        case qvNUMBER_ZBUFFER_BIT_PLANES:
            dump_line(out, "Driver has ", (*this)(capability), " number of zbuffer bit planes");
            break;
        default:
            // A capability with neither a row in the table nor a case above ends up here. Its
            // number goes on a second line so that it can be found in the enum, and the loop then
            // carries on.
            dump_line(out, "Unknown qvDriverCapability in qvDriver::print");
            dump_line(out, "capability is ", index);
            break;
        }
    }
}

// Prints the pointers as addresses and does not follow them, so null ones do no harm here. The
// exception is the_cache, whose matrices are printed in full, so it must be set before a dump.
void qvDriver::print_members(std::ostream& out) const {
    // Turns a pointer of any object type into const void*, so that the stream writes its address
    // and does not pick an operator meant for the type.
    const auto pointer = [](const void* address) { return address; };
    dump_line(out, "Renderer pointer is ", pointer(the_renderer));
    dump_line(out, "Window pointer is ", pointer(the_window));
    dump_line(out, "Camera pointer is ", pointer(the_camera));
    dump_line(out, "in_xor_mode is ", in_xor_mode);
    dump_line(out, "the_has_xor_mode_flag is ", the_has_xor_mode_flag);
    dump_line(out, "picking is ", picking);
    // Cast to int so that the mode prints as its number.
    dump_line(out, "the_pick_mode is ", int(the_pick_mode));
    dump_line(out, "the_pick_aperture is ", pointer(the_pick_aperture.get()));
    dump_line(out, "the_max_pick_hits is ", the_max_pick_hits);
    dump_line(out, "two_pick_passes is ", two_pick_passes);
    // Spells out the flag of the line before; has_begun and is_constructed_flag get such a second
    // line further down too.
    dump_line(out, "  e.g. ",
              two_pick_passes ? "must do picking in two passes through structures"
                              : "can do picking in a single pass through structures");
    dump_line(out, "Driver type is ", the_driver_type);
    dump_line(out, "dc_window is ", dc_window);
    dump_line(out, "dc_window_int is [ ", dc_window_int[0], " , ", dc_window_int[1], " , ",
              dc_window_int[2], " , ", dc_window_int[3], "]");
    dump_line(out, "npx_ren is ", npx_ren);
    dump_line(out, "npy_ren is ", npy_ren);
    dump_line(out, "npx_win is ", npx_win);
    dump_line(out, "npy_win is ", npy_win);
    dump_line(out, "Pixels/mm is ", the_pixels_per_mm);
    dump_line(out, "rubber_flag is ", rubber_flag);
    dump_line(out, "the_line_style is ", the_line_style);
    dump_line(out, "the_line_width is ", the_line_width);
    dump_line(out, "the_line_colour is ", the_line_colour);
    dump_line(out, "the_text_colour is ", the_text_colour);
    dump_line(out, "the_font is ", pointer(the_font));
    dump_line(out, "the_h_alignment is ", the_h_alignment);
    dump_line(out, "the_v_alignment is ", the_v_alignment);
    dump_line(out, "the_precision is ", the_precision);
    dump_line(out, "the_kerning is ", the_kerning);
    dump_line(out, "the_path is ", the_path);
    dump_line(out, "the_height is ", the_height);
    dump_line(out, "the_char_line_width is ", the_char_line_width);
    dump_line(out, "the_spacing is ", the_spacing);
    dump_line(out, "the_expansion is ", the_expansion);
    dump_line(out, "the_upvector is ", the_upvector);
    dump_line(out, "the_a_h_alignment is ", the_a_h_alignment);
    dump_line(out, "the_a_v_alignment is ", the_a_v_alignment);
    dump_line(out, "the_a_path is ", the_a_path);
    dump_line(out, "the_a_height is ", the_a_height);
    dump_line(out, "the_a_upvector is ", the_a_upvector);
    dump_line(out, "the_a_style is ", the_a_style);
    dump_line(out, "the_hardware_m_font_ok is ", the_hardware_m_font_ok);
    dump_line(out, "the_m_font is ", pointer(the_m_font));
    dump_line(out, "the_m_type is ", the_m_type);
    dump_line(out, "the_m_precision is ", the_m_precision);
    dump_line(out, "the_m_scale is ", the_m_scale);
    dump_line(out, "the_m_scale_units is ", the_m_scale_units);
    dump_line(out, "the_m_colour is ", the_m_colour);
    dump_line(out, "the_hlhsr_mode is ", the_hlhsr_mode);
    dump_line(out, "the_two_pass_trans_mode is ", the_two_pass_trans_mode);
    dump_line(out, "the_num_tpt_skipped_tblocks is ", the_num_tpt_skipped_tblocks);
    dump_line(out, "the_curve_approx is ", pointer(the_curve_approx));
    dump_line(out, "the_surf_approx is ", pointer(the_surf_approx));
    dump_line(out, "the_interior_style is ", pointer(the_interior_style));
    dump_line(out, "the_surf_charac is ", pointer(the_surf_charac));
    // Both tolerances are read straight from the members, not through curve_tolerance(), so the
    // dump shows what is stored at this moment.
    dump_line(out, "the_curve_tolerance is ", the_curve_tolerance);
    dump_line(out, "the_text_curve_tolerance is ", the_text_curve_tolerance);
    dump_line(out, "the_pick_id is ", the_pick_id);
    dump_line(out, "the_nplanes is ", the_nplanes);
    dump_line(out, "the_cmap is ", the_cmap);
    dump_line(out, "Zbuffer enabled flag is ", the_zbuffer_enabled_flag);
    dump_line(out, "using_hardware_zbuffer_flag is ", using_hardware_zbuffer_flag);
    // Writes its lines in the middle of the member list; their number depends on whether the
    // z-buffer can be asked for its range.
    print_zbuffer_range(out);
    dump_line(out, "the_depth_cueing_flag is ", the_depth_cueing_flag);
    dump_line(out, "the_depth_cue_control is ", pointer(the_depth_cue_control.get()));
    dump_line(out, "the_antialias_lines_flag is ", the_antialias_lines_flag);
    dump_line(out, "the_identity is ", the_identity);
    // For the matrix stack and the working transforms the dump gives sizes and the position, not
    // the matrices they contain.
    dump_line(out, "the_matrix_stack.size() is ", the_matrix_stack.size());
    dump_line(out, "the_working_xforms.size() is ", the_working_xforms.size());
    dump_line(out, "the_working_xforms_position is ", the_working_xforms_position);
    // Gets the address of a matrix inside the_cache, which is not null, so matrix_lines() writes
    // both of its lines here and in the two calls below.
    matrix_lines(out, "the_model2npc is ", &the_cache->model2npc);
    matrix_lines(out, "the_model2dc is ", &the_cache->model2dc);
    // The matrices are printed whether or not they are valid, so model2npc above has to be read
    // together with this flag, as model2view has with its own.
    dump_line(out, "the_model2npc_valid is ", the_cache_state.model2npc_valid);
    matrix_lines(out, "the_model2view is ", &the_cache->model2view);
    dump_line(out, "the_model2view_valid is ", the_cache_state.model2view_valid);
    dump_line(out, "xforms_changed_for_curve_tolerance is ", xforms_changed_for_curve_tolerance);
    dump_line(out, "the_cached_curve_approx_type is ", the_cached_curve_approx_type);
    dump_line(out, "the_cached_curve_approx_value is ", the_cached_curve_approx_value);
    dump_line(out, "xforms_changed_for_text_curve_tolerance is ",
              xforms_changed_for_text_curve_tolerance);
    dump_line(out, "the_cached_text_curve_approx_type is ", the_cached_text_curve_approx_type);
    dump_line(out, "the_cached_text_curve_approx_value is ", the_cached_text_curve_approx_value);
    dump_line(out, "the_shading_context is ", pointer(the_shading_context));
    dump_line(out, "the_software_shader is ", pointer(the_software_shader));
    // The draw quality is a member and not a pointer, so this is an address inside the driver
    // itself.
    dump_line(out, "the_draw_quality is ", pointer(&the_draw_quality));
    dump_line(out, "the_software_zbuffer is ", pointer(the_software_zbuffer));
    dump_line(out, "the_observer_lights_invalid_flag is ", the_observer_lights_invalid_flag);
    // The three cached NURBS objects are made on demand by bez_curve_hard(), conic_curve_hard()
    // and bez_surf_hard(), so null is an ordinary value for a driver that has not drawn that way.
    dump_line(out, "cached_nurb_curve is ", pointer(cached_nurb_curve.get()));
    dump_line(out, "cached_conic_nurb_curve is ", pointer(cached_conic_nurb_curve.get()));
    dump_line(out, "cached_nurb_surf is ", pointer(cached_nurb_surf.get()));
    dump_line(out, "has_begun is ", has_begun);
    dump_line(out, "  e.g ",
              has_begun ? "between calls to begin() and end()"
                        : "not between calls to begin() and end()");
    dump_line(out, "is_constructed_flag is ", is_constructed_flag);
    dump_line(out, "  e.g ",
              is_constructed_flag ? "constructed() has been called"
                                  : "constructed() has not been called");
    dump_line(out, "the_colour_approximation is ", pointer(the_colour_approximation));
    // The same address as on the line before means that pixels share the colour approximation;
    // the_pixel_dithering_flag is then 0. A flag of 1 goes with a dither made or kept by
    // set_pixel_colour_approximation().
    dump_line(out, "the_pixel_colour_approximation is ", pointer(the_pixel_colour_approximation));
    dump_line(out, "the_pixel_dithering_flag is ", the_pixel_dithering_flag);
    dump_line(out, "the_encoding_of_pixels_flag is ", the_encoding_of_pixels_flag);
}

void qvDriver::print_zbuffer_range(std::ostream& out) const {
    // All three conditions must hold to skip the range: a hardware z-buffer, no means to read it,
    // and a driver other than qvGL_DRIVER. A driver without a hardware z-buffer therefore goes on
    // to print the range.
    if ((*this)(qvHAS_HARDWARE_ZBUFFER) && !(*this)(qvCAN_READ_WRITE_HARDWARE_ZBUFFER) &&
        the_driver_type != qvGL_DRIVER) {
        dump_line(out, "Cannot read z-buffer and so cannot find min_max_zbuffer_values");
        return;
    }
    // Starting from zero gives the lines below a defined value even for an argument the call
    // leaves untouched.
    qvLong min = 0, max = 0;
    int bit_planes = 0;
    min_max_zbuffer_values(min, max, bit_planes);
    dump_line(out, "Minimum z-buffer value from min_max_zbuffer_values() is ", min);
    dump_line(out, "Maximum z-buffer value from min_max_zbuffer_values() is ", max);
    dump_line(out, "Number bit planes value from min_max_zbuffer_values() is ", bit_planes);
    // From here on the values are the stored members, printed after those the call returned so
    // that the two can be compared.
    dump_line(out, "the_zmin is ", the_zmin);
    dump_line(out, "the_zmax is ", the_zmax);
    dump_line(out, "the_number_zbuffer_bit_planes is ", the_number_zbuffer_bit_planes);
    dump_line(out, "the_zmax_minus_the_zmin is ", the_zmax_minus_the_zmin);
}

// Follows the pointers whose addresses print_members() has already shown. The callbacks capture by
// reference, which is sound because held_object() runs them before it returns and keeps none.
void qvDriver::print_held_objects(std::ostream& out, int depth) const {
    held_object(out, "Camera is ", the_camera, [&] { the_camera->print(out); });
    // Only the presence of the aperture is reported, since its contents cannot be printed.
    dump_line(out, the_pick_aperture ? "the_pick_aperture has no print method!!"
                                     : "the_pick_aperture is 0");
    held_object(out, "the_font is ", the_font, [&] { the_font->print(out, 0); });
    held_object(out, "the_m_font is ", the_m_font, [&] { the_m_font->print(out, 0); });
    held_object(out, "the_curve_approx is ", the_curve_approx,
                [&] { the_curve_approx->print(out); });
    held_object(out, "the_surf_approx is ", the_surf_approx, [&] { the_surf_approx->print(out); });
    held_object(out, "the_interior_style is ", the_interior_style,
                [&] { the_interior_style->print(out); });
    held_object(out, "the_surf_charac is ", the_surf_charac, [&] { the_surf_charac->print(out); });
    // This object and the cached NURBS objects below are written with operator<<, where the others
    // have a print method.
    held_object(out, "the_depth_cue_control is ", the_depth_cue_control.get(),
                [&] { out << *the_depth_cue_control; });
    // Printed without addresses this time, and again whatever the validity flags say.
    dump_line(out, "the_model2npc is ", the_cache->model2npc);
    dump_line(out, "the_model2dc is ", the_cache->model2dc);
    dump_line(out, "the_model2view is ", the_cache->model2view);
    // The shading context is written twice: first at depth 0, right behind its label, and then at
    // depth - 1, starting on a fresh line.
    held_object(out, "the_shading_context is ", the_shading_context,
                [&] { the_shading_context->print(out, 0); });
    held_object(out, "the_shading_context is ", the_shading_context, [&] {
        // Ends the label's line, so that the longer dump starts at the beginning of a line; the
        // software z-buffer below does the same.
        out << std::endl;
        the_shading_context->print(out, depth - 1);
    });
    held_object(out, "the_software_shader is ", the_software_shader,
                [&] { the_software_shader->print(out, depth - 1); });
    // Needs no test for null, as the draw quality is a member, so held_object() is not used.
    out << "the_draw_quality is ";
    the_draw_quality.print_attrs(out);
    held_object(out, "the_software_zbuffer is ", the_software_zbuffer, [&] {
        out << std::endl;
        the_software_zbuffer->print(out, depth - 1);
    });
    held_object(out, "cached_nurb_curve is ", cached_nurb_curve.get(),
                [&] { out << *cached_nurb_curve; });
    held_object(out, "cached_conic_nurb_curve is ", cached_conic_nurb_curve.get(),
                [&] { out << *cached_conic_nurb_curve; });
    held_object(out, "cached_nurb_surf is ", cached_nurb_surf.get(),
                [&] { out << *cached_nurb_surf; });
    held_object(out, "Colour approximation is ", the_colour_approximation,
                [&] { the_colour_approximation->print(out); });
    // Avoids writing the same object twice when pixels share the colour approximation. The second
    // test matters when both pointers are null: they are equal then, but the dump should say 0,
    // which held_object() does.
    if (the_pixel_colour_approximation == the_colour_approximation &&
        the_pixel_colour_approximation)
        dump_line(out, "Pixel colour approximation is the same as the colour approximation");
    else
        held_object(out, "Pixel colour approximation is ", the_pixel_colour_approximation,
                    [&] { the_pixel_colour_approximation->print(out); });
}
