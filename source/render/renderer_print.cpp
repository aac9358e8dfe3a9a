/*
 * Writes a text dump of a renderer: its flags, indices and addresses first, then the contents of
 * what it holds. The level given to print sets the depth: 0 gives the fields, 1 adds the tables
 * with an address for each slot, and 2 or more also prints the entries themselves. The helpers
 * share one qvPrintFrame for labelled lines, while objects that print themselves write to the same
 * stream. print_nbegin_calls and print_driver can also be called on their own.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/name_set.h>
#include <qvs/base/print.h>
#include <qvs/base/table.h>
#include <qvs/driver/driver.h>
#include <qvs/font/font_base.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/render/camera.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/colour_table.h>
#include <qvs/shading/light_set.h>

#include <ostream>
#include <utility>

namespace {

// The conversion to const void* drops the pointee's type, so a frame is given a bare address for a
// driver, a font or a handle's target alike. Nothing is read through the pointer, so null is
// accepted.
const void* address(const void* object) {
    return object;
}

/// "between call to begin() and call to end()", or the same with "not " before it.
void bracket_line(qvPrintFrame& frame, int inside, const char* begin, const char* end) {
    frame.line(inside ? "" : "not ", "between call to ", begin, " and call to ", end);
}

/// The size of a table, then each entry's address, and its own print when `level` asks for it.
template <class Entry, class Print>
void print_table(qvPrintFrame& frame, const qvTable& table, const char* name, const char* entry,
                 int level, Print print) {
    // Slots are counted, not objects: a table of size 4 that holds one object gives four address
    // lines, three of them for null.
    frame.field(std::string(name) + " size is ", table.nelements());
    for (int i = 0; i < table.nelements(); ++i) {
        // The cast is unchecked, so Entry must be the type the table was filled with or a base of
        // it.
        const auto* object = static_cast<const Entry*>(table[i]);
        frame.line(entry, i, " is ", address(object));
        // Level 1 stops at the addresses. The null test is needed because slots may be empty: the
        // renderer's constructor itself sets three driver slots to null.
        if (level > 1 && object)
            print(*object);
    }
}

} // namespace

// Opens a frame of its own, so it works alone as well as from print. The counts are totals for the
// class, not for this renderer.
void qvRenderer::print_nbegin_calls(std::ostream& out) {
    qvPrintFrame frame(out, "qvBeginState");
    frame.line("note : qvRenderer::nbegin(qvBeginState) returns 0 for release builds");
    // The counter is an int because a plain enum has no ++, and each value is cast back for
    // printing and lookup. Both ends are included, so a state numbered outside these two is not
    // listed.
    for (int state = qvBEGIN_RUBBER_BAND; state <= qvBEGIN_DEFAULT; ++state)
        frame.line("nbegin(", qvBeginState(state), ") is ", nbegin(qvBeginState(state)));
}

void qvRenderer::print(std::ostream& out, int level) {
    {
        // The inner block ends the frame's life after the optional end() below, so whatever the
        // frame writes on closing follows all the contents.
        qvPrintFrame frame(out, "qvRenderer");
        print_nbegin_calls(out);
        // A dump inside a frame must leave that frame as it was.
        const bool brackets = level > 1 && !is_begun;
        // The decision is kept in a constant, not worked out again at the end, because begin() may
        // change is_begun. The end() below must pair with this call and must not close a frame
        // that the caller opened.
        if (brackets)
            begin();
        // These lines come after the optional begin(), so they describe the state during the dump,
        // which need not be the state the caller left.
        bracket_line(frame, is_begun, "begin()", "end()");
        bracket_line(frame, is_pick_begun, "begin_pick()", "end_pick()");
        bracket_line(frame, image_read_begun, "begin_read_image()", "end_read_image()");
        bracket_line(frame, image_write_begun, "begin_write_image()", "end_write_image()");
        print_fields(frame);
        // The level is passed on because print_table and the drivers use it to decide how much
        // more to write.
        if (level > 0)
            print_tables(frame, out, level);
        if (brackets)
            end();
    }
}

// Held objects appear as addresses, which works for null handles too. the_highlight_colour and
// the_data are dereferenced instead, which relies on the constructor having made both.
void qvRenderer::print_fields(qvPrintFrame& frame) const {
    // A pointer to a member function has no printable name, so fptr is compared with the known
    // strategies in turn. A new strategy needs a row here, or the dump shows it as unknown.
    const auto strategy_name = [this] {
        const std::pair<Strategy, const char*> strategies[] = {
            {&qvRenderer::render_structure_normal, "render_structure_normal"},
            {&qvRenderer::render_structure_cull, "render_structure_cull"},
            {&qvRenderer::render_structure_cull_debug, "render_structure_cull_debug"},
            {&qvRenderer::render_structure_action, "render_structure_action"},
            {&qvRenderer::render_and_filter_structure, "render_and_filter_structure"},
            {&qvRenderer::render_and_pick_structure, "render_and_pick_structure"},
        };
        for (const auto& [strategy, name] : strategies) {
            if (fptr == strategy)
                return name;
        }
        return "unknown";
    };
    frame.field("the_driver is ", address(the_driver))
        .field("Current driver type is ", the_driver_type)
        .field("are_in_immediate_mode is ", are_in_immediate_mode)
        .field("use_software_picking is ", use_software_picking)
        .field("pick_one_method is ", pick_one_method)
        .field("pick_all_method is ", pick_all_method)
        .field("the_local_pick_driver_index is ", the_local_pick_driver_index)
        .field("max_pick_paths is ", max_pick_paths)
        .field("can_pick_all is ", can_pick_all)
        .field("only_pick_first_in_struct is ", only_pick_first_in_struct)
        .field("only_pick_first_after_id is ", only_pick_first_after_id)
        .field("do_pickid_pick is ", do_pickid_pick)
        .field("the_pick_id is ", the_pick_id)
        .field("npicks is ", npicks)
        .field("npicks_needed is ", npicks_needed)
        .field("renderer_pick_path is ", address(renderer_pick_path.get()))
        .field("return_pick_list is ", address(return_pick_list))
        .field("second_pick_pass is ", second_pick_pass)
        .field("current_name_set is ", address(the_current_name_set));
    // The order must match the_name_sets: an inclusion set and then an exclusion set, for
    // highlighting, invisibility and picking. Slot 3, for example, is the invisibility exclusion
    // set, which valid_filter reaches as 2 * 1 + 1.
    static const char* const name_set_labels[] = {
        "highlight_inclusion_set is ",    "highlight_exclusion_set is ",
        "invisibility_inclusion_set is ", "invisibility_exclusion_set is ",
        "pick_inclusion_set is ",         "pick_exclusion_set is "};
    // Six is three filters times two sets; a further filter needs two more labels and a higher
    // bound.
    for (int i = 0; i < 6; ++i)
        frame.field(name_set_labels[i], address(the_name_sets[i].get()));
    // Outside a walk, strategy_name() normally gives render_structure_normal, because
    // render_structure and render_elements put that strategy back when they finish.
    frame.field("the_name_set_size_limit is ", the_name_set_size_limit)
        .field("current_name_set_changed is ", current_name_set_changed)
        .field("highlighting is ", highlighting)
        .field("invisibility is ", invisibility)
        .field("fptr is ", strategy_name())
        .block("highlight_colour is ", *the_highlight_colour)
        .field("highlight_line_style is ", address(the_highlight_line_style.get()))
        .field("camera_table is ", address(the_camera_table.get()))
        .field("the_current_camera_table_index is ", the_current_camera_table_index)
        .field("lightset_table is ", address(the_lightset_table.get()))
        .field("the_current_lightset_table_index is ", the_current_lightset_table_index)
        .field("font_table is ", address(the_font_table.get()))
        .field("the_current_font_table_index is ", the_current_font_table_index)
        .field("driver_table is ", address(the_driver_table.get()))
        .field("Current driver index is ", the_current_driver_table_index)
        .field("colour_approximation_table is ", address(the_colour_approximation_table.get()))
        .field("the_current_colour_approximation_table_index is ",
               the_current_colour_approximation_table_index)
        .field("colour_table is ", address(the_colour_table.get()))
        .field("image_colour_table is ", address(the_image_colour_table))
        .block("indirect_colour is ", the_indirect_colour)
        .field("image_read_begin_called_make_current is ", image_read_begin_called_make_current)
        .field("image_write_begin_called_make_current is ", image_write_begin_called_make_current)
        .field("text_font_ok is ", text_font_ok)
        .field("marker_font is ", address(the_marker_font.get()))
        .field("Value of always_enable_zbuffer() is ", always_enable_zbuffer())
        .field("Value of always_reset_scissor_box() is ", always_reset_scissor_box())
        .field("Value of get_erase_stencil_buffer() is ", get_erase_stencil_buffer())
        .field("the_pipeline_context is ", address(the_pipeline_context.get()))
        .field("the_pipeline_context_stack is ", address(the_pipeline_context_stack.get()))
        .field("the_lock_masks is ", address(the_lock_masks.get()))
        .field("all_unlocked is ", all_unlocked)
        .field("Renderers DC viewport is ", the_window_box)
        .field("Renderers DC window size is ", the_viewport_box)
        .field("npc_area is ", the_npc_area)
        .field("the_aspect_ratio is ", the_aspect_ratio)
        .field("aspect_ratio_fixed is ", is_aspect_ratio_fixed)
        .block("Paper size is ", the_paper_size)
        .field("paper_size_set is ", is_paper_size_set)
        .field("Pixels/mm is ", the_pixels_per_mm)
        .field("driver_add_ok is ", the_driver_add_ok)
        .block("Background colour is ", the_background_colour)
        .field("the_draw_quality_cache size is ", the_draw_quality_cache.size())
        .field("spare_camera is ", address(the_spare_camera.get()))
        .block("culling_mode is ", the_culling_mode)
        .field("Value of num_culled_zones() is ", num_culled_zones())
        .field("the_view_border_hint is ", address(the_view_border_hint))
        .field("the_clip_planes_hint is ", address(the_clip_planes_hint.get()))
        .field("Value of allow_opengl_multitexture() is ", allow_opengl_multitexture())
        .field("Value of ogl_displist_enabled() is ", ogl_displist_enabled())
        .field("Value of two_sided_lighting_enabled() is ", two_sided_lighting_enabled())
        .field("Value of render_action() is ", address(render_action()))
        .field("Value of environment_texture_flag() is ", address(environment_texture_flag()))
        .field("Value of select_read_buffer() is ", select_read_buffer())
        .field("Value of cull_face() is ", int(cull_face()))
        .field("pick_peek is ", the_data->pick_peek)
        .field("pick_aborted is ", the_data->pick_aborted)
        .field("line_width_steps size is ", the_data->line_width_steps.steps().size())
        .field("refine_picks_value is ", the_data->refine_picks_value);
}

void qvRenderer::print_tables(qvPrintFrame& frame, std::ostream& out, int level) const {
    // Members that may be null are tested before they print. Those used without a test, such as
    // the pipeline context, are filled by the constructor.
    if (the_marker_font)
        the_marker_font->print(out);
    if (renderer_pick_path)
        renderer_pick_path->print(out);
    if (return_pick_list)
        return_pick_list->print(out);
    frame.field("Pipeline context stack is ", address(the_pipeline_context_stack.get()));
    the_pipeline_context->print(out);
    if (const qvNameSet* current = current_name_set())
        current->print(out);
    // The constructor puts a set in each slot, so the loop needs no null test, and sets without
    // names are printed as well.
    for (const qvHandle<qvNameSet>& names : the_name_sets)
        names->print(out);

    // The print step is a callback because the signatures differ: a driver takes a level, while a
    // camera takes only the stream.
    print_table<qvCamera>(frame, *the_camera_table, "camera_table", "Camera ", level,
                          [&out](const qvCamera& camera) { camera.print(out); });
    print_table<qvBase>(frame, *the_font_table, "font_table", "Font ", level,
                        [&out](const qvBase& font) { font.print(out); });
    // The dump's own level goes on to the drivers, so a dump at level 3 asks them for level 3 as
    // well.
    print_table<qvDriver>(frame, *the_driver_table, "driver_table", "Driver ", level,
                          [&out, level](const qvDriver& driver) { driver.print(out, level); });
    print_table<qvColourApproximation>(
        frame, *the_colour_approximation_table, "colour_approximation_table",
        "Colour_Approximation ", level,
        [&out](const qvColourApproximation& approximation) { approximation.print(out); });

    // This prints at level 1 too, unlike the table entries above. set_colour_table refuses null,
    // so the table made by the constructor is only ever replaced by another one there.
    the_colour_table->print(out);
    if (the_image_colour_table)
        the_image_colour_table->print(out);
    // A callback has no useful printed form, so only its presence is reported.
    frame.block("the_vis_filter_op is ", the_vis_filter_op)
        .field("the_vis_filter_mask is ", the_vis_filter_mask)
        .line(the_vis_filter_callback ? "the_vis_filter_callback is defined"
                                      : "the_vis_filter_callback is not defined");
}

void qvRenderer::print_driver(std::ostream& out, int index, int level) const {
    const qvDriver* chosen = chosen_driver(index);
    // A missing driver gives a line of text on the stream, not an error, so a caller gets output
    // either way. An index of 7 with no driver behind it gives a line that ends in 7.
    if (chosen)
        chosen->print(out, level);
    else
        out << "No driver of index " << index << '\n';
}
