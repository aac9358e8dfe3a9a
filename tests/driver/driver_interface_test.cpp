// The order of the driver's virtual operations, which every driver shares.

#include <qvs/driver/driver.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

/// Where a virtual function sits in the dispatch table. On this platform a pointer to a virtual
/// member holds one more than the function's byte offset into the table.
template <class Member>
std::ptrdiff_t slot(Member member) {
    // The copy below reads sizeof(std::ptrdiff_t) bytes out of the member pointer, so a smaller
    // one would be read past its end. The check happens at compile time, for each member type the
    // template is used with.
    static_assert(sizeof(Member) >= sizeof(std::ptrdiff_t));
    std::ptrdiff_t offset = 0;
    // A member pointer cannot be cast to an integer, so its bytes are copied. It is wider than one
    // word here, and its first word holds the function part; the rest, an adjustment to the object
    // pointer, is left out.
    std::memcpy(&offset, &member, sizeof offset);
    // Takes off the extra one and turns bytes into a table index. With pointers of 8 bytes, a
    // stored 17 is byte offset 16 and so slot 2. For a function that is not virtual the word would
    // be a code address, and the result would mean nothing, so pass virtual members alone.
    return (offset - 1) / std::ptrdiff_t(sizeof(void*));
}

/// Names the protected operations too.
class Exposed : public qvDriver {
public:
    // Static, so no driver has to be created to read the slots. The members are named through
    // Exposed because C++ lets a derived class form a pointer to a protected member only through
    // its own name. The pointer still has the type of a qvDriver member, since that is where the
    // function is declared, and the slot is therefore the one in qvDriver's table.
    static std::vector<std::ptrdiff_t> slots() {
        // The order of this list is the expected order of the table, so an entry moves only
        // together with its declaration. Overloaded names need their signature spelled out as the
        // template argument, since otherwise the compiler could not tell which function is meant;
        // names with a single declaration are deduced. An overload added to one of the plain names
        // stops this from compiling until the signature is given.
        return {
            slot<int (qvDriver::*)(qvDriverCapability, gsCapability**) const>(&Exposed::operator()),
            slot<int (qvDriver::*)(qvDriverCapability, int) const>(&Exposed::operator()),
            slot(&Exposed::get_string),
            slot(&Exposed::begin),
            slot(&Exposed::end),
            slot(&Exposed::begin_window),
            slot(&Exposed::end_window),
            slot(&Exposed::pre_view_begin),
            slot(&Exposed::set_viewport),
            slot(&Exposed::erase_quad),
            slot(&Exposed::erase),
            slot(&Exposed::draw_view_border),
            slot(&Exposed::window_size),
            slot(&Exposed::name_set_size_limit),
            slot(&Exposed::last_pick_count),
            slot(&Exposed::refine_picks),
            slot(&Exposed::pick_on),
            slot(&Exposed::picked),
            slot(&Exposed::pick_off),
            slot<void (qvDriver::*)(qvPickModeType)>(&Exposed::pick_mode),
            slot(&Exposed::set_aperture),
            slot(&Exposed::curve_approx),
            slot(&Exposed::surf_draw_style),
            slot(&Exposed::surf_approx),
            slot(&Exposed::interior_style),
            slot(&Exposed::polygon_mode),
            slot(&Exposed::point_cloud_atts),
            slot(&Exposed::slp),
            slot(&Exposed::surf_characteristic),
            slot<void (qvDriver::*)(const qvFloatPolyline3&)>(&Exposed::polyline3),
            slot<void (qvDriver::*)(const wbxPolyline3&)>(&Exposed::polyline3),
            slot(&Exposed::polyline),
            slot<void (qvDriver::*)(const qvFloatPolymark3&)>(&Exposed::polymark3),
            slot(&Exposed::point_cloud),
            slot(&Exposed::draw_line),
            slot(&Exposed::draw_lines),
            slot<void (qvDriver::*)(const giPoint4&, const giPoint4&)>(&Exposed::line),
            slot<void (qvDriver::*)(const giPoint3&, const giPoint3&)>(&Exposed::line),
            slot(&Exposed::new_plot),
            slot(&Exposed::curve),
            slot(&Exposed::curve_on_surf),
            slot(&Exposed::surf),
            slot(&Exposed::face),
            slot(&Exposed::nurb_curve),
            slot(&Exposed::nurb_surf),
            slot(&Exposed::bez_curve),
            slot(&Exposed::bez_surf),
            slot(&Exposed::conic_curve),
            slot(&Exposed::text2d),
            slot(&Exposed::text3d),
            slot(&Exposed::annotation_text3d),
            slot(&Exposed::markers3d),
            slot(&Exposed::polyline3_page),
            slot(&Exposed::polymark3_page),
            slot(&Exposed::line_style),
            slot(&Exposed::line_colour),
            slot(&Exposed::line_width),
            slot(&Exposed::char_height),
            slot(&Exposed::char_line_width),
            slot(&Exposed::char_spacing),
            slot(&Exposed::char_expansion),
            slot(&Exposed::char_upvector),
            slot(&Exposed::text_path),
            slot(&Exposed::text_precision),
            slot(&Exposed::text_kerning),
            slot(&Exposed::text_alignment),
            slot(&Exposed::text_colour),
            slot(&Exposed::text_curve_approx),
            slot(&Exposed::hatch_style),
            slot(&Exposed::annotation_text_style),
            slot(&Exposed::marker_type),
            slot(&Exposed::marker_scale),
            slot(&Exposed::marker_precision),
            slot(&Exposed::marker_colour),
            slot(&Exposed::shading_method),
            slot(&Exposed::reflection_model),
            slot(&Exposed::surf_colour),
            slot(&Exposed::reflection_attributes),
            slot(&Exposed::back_face_flag),
            slot(&Exposed::back_face_surf_colour),
            slot(&Exposed::back_face_reflection_attributes),
            slot(&Exposed::texture_flag),
            slot(&Exposed::texture_coord_gen),
            slot(&Exposed::texture),
            slot(&Exposed::triangle_block_shading),
            slot(&Exposed::light_state),
            slot<void (qvDriver::*)(const qvZbufferFlag&)>(&Exposed::zbuffer_flag),
            slot(&Exposed::pick_id),
            slot(&Exposed::sync_attributes),
            slot(&Exposed::push_modelling_stack),
            slot(&Exposed::pop_modelling_stack),
            slot(&Exposed::get_modelling),
            slot(&Exposed::set_modelling),
            slot(&Exposed::set_colour_approximation),
            slot<void (qvDriver::*)(qvCamera*)>(&Exposed::camera),
            slot(&Exposed::lightset),
            slot(&Exposed::set_text_font),
            slot(&Exposed::set_marker_font),
            slot<void (qvDriver::*)(qvHLHSRMode)>(&Exposed::hlhsr_mode),
            slot(&Exposed::clear_zbuffer_on_begin),
            slot(&Exposed::enable_depth_cueing),
            slot<void (qvDriver::*)(const qvDepthCueControl&)>(&Exposed::depth_cueing),
            slot<void (qvDriver::*)(int)>(&Exposed::antialias_lines),
            slot(&Exposed::render_network),
            slot(&Exposed::execute_structure),
            slot(&Exposed::pixels_per_mm),
            slot(&Exposed::xor_mode),
            slot(&Exposed::make_texture_image),
            slot(&Exposed::begin_write_image),
            slot(&Exposed::end_write_image),
            slot(&Exposed::read_pixels_row),
            slot(&Exposed::read_pixels_image),
            slot(&Exposed::write_pixels_row),
            slot(&Exposed::write_pixels_image),
            slot(&Exposed::read_pixel_rect),
            slot(&Exposed::write_pixel_rect),
            slot(&Exposed::free_pixels),
            slot(&Exposed::read_colour_table),
            slot(&Exposed::read_colour_table_entry),
            slot(&Exposed::keep_colourmap),
            slot(&Exposed::raster_position),
            slot(&Exposed::bitmap),
            slot(&Exposed::select_buffer),
            slot(&Exposed::draw_buffer),
            slot(&Exposed::swap_buffers),
            slot(&Exposed::make_double_buffered),
            slot(&Exposed::initialise_hardware_marker_font),
            slot(&Exposed::print),
            slot(&Exposed::map_window),
            slot(&Exposed::polyline_start),
            slot(&Exposed::polyline_end),
            slot(&Exposed::line_npc),
            slot(&Exposed::npc_polyline_start),
            slot(&Exposed::npc_polyline_draw_to),
            slot(&Exposed::npc_polyline_end),
            slot(&Exposed::model_polyline_start),
            slot(&Exposed::model_polyline_draw_to),
            slot(&Exposed::model_polyline_end),
            slot(&Exposed::line_dc),
            slot(&Exposed::bez_curve_hard),
            slot(&Exposed::bez_surf_hard),
            slot(&Exposed::conic_curve_hard),
            slot(&Exposed::bez_curve_soft),
            slot(&Exposed::bez_surf_soft),
            slot(&Exposed::conic_curve_soft),
            slot<void (qvDriver::*)(const qvTriangleBlock&)>(&Exposed::triangle_block_soft),
            slot(&Exposed::triangle_block_hard),
            slot(&Exposed::draw_triangle_block),
            slot(&Exposed::enable_zbuffer_hard),
            slot(&Exposed::enable_zbuffer_soft),
            slot(&Exposed::clear_zbuffer_hard),
            slot(&Exposed::clear_zbuffer_soft),
            slot(&Exposed::resize_zbuffer_hard),
            slot(&Exposed::resize_zbuffer_soft),
            slot(&Exposed::min_max_zbuffer_values_hard),
            slot(&Exposed::min_max_zbuffer_values_soft),
            slot(&Exposed::read_zbuffer_row_hard),
            slot(&Exposed::read_zbuffer_row_soft),
            slot(&Exposed::write_zbuffer_row_hard),
            slot(&Exposed::write_zbuffer_row_soft),
            slot(&Exposed::calculate_model2npc),
            slot(&Exposed::calculate_model2view),
            slot(&Exposed::reinstall_observer_lights),
        };
    }
};

// Code compiled against the driver's header calls a virtual function by its position in the table.
// Inserting, removing or reordering a declaration moves the functions behind it, and callers or
// derived drivers that were not rebuilt would then reach a different operation. This test makes
// such a move visible as a failure.
TEST(DriverInterface, DeclaresTheOperationsInTheOrderThatEveryDriverShares) {
    const std::vector<std::ptrdiff_t> slots = Exposed::slots();
    // Guards the list itself: an entry dropped from it or added to it changes the length. It is an
    // ASSERT because the lines below index the vector and call back(), which must not be done on
    // an empty one.
    ASSERT_EQ(slots.size(), 163u);
    // Compares neighbours, so the failing index shows where the order breaks. A virtual function
    // inserted between begin and end, entries 3 and 4, would put end two slots after begin and be
    // reported as operation 4 alone. Two swapped declarations fail at several steps around the
    // swap. If all the steps hold, the last entry sits 162 slots after the first.
    for (std::size_t i = 1; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], slots[i - 1] + 1) << "operation " << i;
    // The only operation of the library's own comes after all of them.
    EXPECT_EQ(slot(&qvDriver::shader_rows), slots.back() + 1);
}

} // namespace
