/*
 * Exercises one qvRenderer that the fixture builds on the test driver: its start-up state, its
 * tables, its fonts and light sets, its printed report and its link to the views. Many tests call
 * the renderer and read the result back through its getters. Those that care about what reaches
 * the output install a recording driver through use() and look at what that driver wrote down.
 * Refused calls leave error codes that errors.take() returns in call order. Whether a font or
 * light set is passed on depends on an open frame, so some tests compare the same call before and
 * after begin().
 */
#include "render/recording_driver.h"
#include "support/printed.h"

#include <qvs/base/name_set.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/font/font_base.h>
#include <qvs/render/camera.h>
#include <qvs/render/view.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/colour_table.h>
#include <qvs/shading/light_set.h>
#include <qvs/system/system.h>

#include <algorithm>
#include <sstream>

namespace {

using Renderer = RendererTest;

// Counts every match instead of stopping at the first, so a renderer listed twice would give 2 and
// fail. The pointer is only compared and not followed, which lets a caller ask about a renderer
// that no longer exists.
int listed_renderers(const qvRenderer* renderer) {
    int found = 0;
    // The iterator stands before the first entry, so ++it has to run before it() is read; the same
    // expression ends the loop after the last entry.
    for (auto it = qvS::renderer_it(); ++it;)
        found += it() == renderer;
    return found;
}

TEST_F(Renderer, ListsItselfWithTheSystemWhileItLives) {
    EXPECT_EQ(listed_renderers(renderer.get()), 1);
    EXPECT_EQ(qvRenderer::number_of_renderers(), 1);
    // The address is saved because the next line gives up the handle that keeps the renderer
    // alive. It serves only as a key for the search afterwards.
    const qvRenderer* gone = renderer.get();
    renderer = nullptr;
    EXPECT_EQ(listed_renderers(gone), 0);
    EXPECT_EQ(qvRenderer::number_of_renderers(), 0);
}

TEST_F(Renderer, StartsWithTheDefaultDriverAndOneEntryInEachTable) {
    // The driver table has five slots from the start, and slots 1 to 4 stay null until a driver is
    // put there.
    EXPECT_EQ(renderer->ndrivers(), 5);
    for (int index = 1; index < 5; ++index)
        EXPECT_EQ(renderer->driver(index), nullptr) << index;
    qvDriver* driver = renderer->driver(0);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->type(), qvTEST_DRIVER);
    EXPECT_EQ(driver->renderer(), renderer.get());
    // An index of -1 means the current driver, which is the one in slot 0 here.
    EXPECT_EQ(renderer->driver(-1), driver);
    EXPECT_EQ(renderer->current_driver_index(), 0);
    EXPECT_EQ(renderer->driver_type(), qvTEST_DRIVER);
    EXPECT_EQ(renderer->driver_add_ok(), 1);
    EXPECT_EQ(renderer->pixels_per_mm(), driver->pixels_per_mm());

    ASSERT_NE(renderer->camera(0), nullptr);
    EXPECT_EQ(renderer->camera(1), nullptr);
    ASSERT_NE(renderer->lightset(0), nullptr);
    EXPECT_EQ(renderer->lightset(0)->nelements(), 0);
    const qvColourApproximation* approximation = renderer->colour_approximation(0);
    ASSERT_NE(approximation, nullptr);
    EXPECT_EQ(approximation->type(), qvRGB_COLOUR_APPROXIMATION);
    // Comparing addresses shows that the driver refers to the entry in the renderer's table and
    // not to a copy of it.
    EXPECT_EQ(&driver->colour_approximation(), approximation);

    for (int which = 0; which < 6; ++which)
        EXPECT_EQ(renderer->name_set(which).size(), 0) << which;
    EXPECT_TRUE(renderer->highlight_colour().equal(gsColour(1.0, 0.0, 0.0), 1e-9));
    EXPECT_EQ(renderer->highlight_line_style().line_style_type(), qvSHORT_DASH_LINE);
    EXPECT_EQ(renderer->culling_mode(), qvCULLING_DRAW_MODE_ENABLED);
    EXPECT_EQ(int(renderer->cull_face()), 3);
    EXPECT_EQ(renderer->begun(), 0);
    for (const qvBeginState state : {qvBEGIN_RUBBER_BAND, qvBEGIN_PICK, qvBEGIN_DEFAULT})
        EXPECT_EQ(qvRenderer::nbegin(state), 0);
}

TEST_F(Renderer, ResolvesTheSixteenDefaultColoursByIndex) {
    const qvColourTable& table = renderer->colour_table();
    ASSERT_EQ(table.size(), 16);
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(table.query(index).index(), index);
    const gsColour white = table.query(1);
    // A colour looked up in the table keeps its index type while it also carries red, green and
    // blue, so callers can't take the type as a sign that the components are unset.
    EXPECT_EQ(white.type(), qvINDEX_COLOUR);
    // Components that reach at most 1 can add up to 3 only when all three are 1.
    EXPECT_EQ(white.red() + white.green() + white.blue(), 3.0);

    // An erase shows the colour that the table resolves.
    RecordingDriver& driver = use(new RecordingDriver(window));
    // Index 2 arrives at the driver with red 1 and green 0, so the renderer does the lookup before
    // it calls the driver. The RGB colour below takes the other path and arrives with its type and
    // components unchanged.
    renderer->erase({0, 0, 9, 9}, gsColour(2), qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(driver.erased_colour.red(), 1.0);
    EXPECT_EQ(driver.erased_colour.green(), 0.0);
    renderer->erase({0, 0, 9, 9}, gsColour(0.25, 0.5, 0.75), qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(driver.erased_colour.type(), qvRGB_COLOUR);
    EXPECT_EQ(driver.erased_colour.green(), 0.5);
}

TEST_F(Renderer, RefusesANullColourTableAndEntriesThatAreNoIndexColours) {
    renderer->set_colour_table(nullptr);
    // Three numbers make an RGB colour, which the entry refuses with 1350 although the slot number
    // 3 is given separately. The accepted form further down has four numbers, with the index
    // first.
    renderer->set_colour_table_entry(3, gsColour(0.1, 0.2, 0.3));
    EXPECT_EQ(errors.take(), (std::vector<int>{1340, 1350}));
    // Both refusals leave the table as it was, still with its 16 entries.
    EXPECT_EQ(renderer->colour_table().size(), 16);
    renderer->set_colour_table_entry(3, gsColour(3, 0.1, 0.2, 0.3));
    EXPECT_EQ(renderer->colour_table().query(3).red(), 0.1);
    // A new table brings its own size with it: the 16 entries give way to 2.
    renderer->set_colour_table(new qvColourTable(qvMONO_COLOUR_TABLE, 1, 1));
    EXPECT_EQ(renderer->colour_table().size(), 2);
}

TEST_F(Renderer, KeepsItsOwnHighlightStyleWhenGivenItBack) {
    // The argument may be the very object that the renderer holds. A setter that let go of the old
    // style before taking the new one would then read a style that is gone.
    renderer->set_highlight_line_style(renderer->highlight_line_style());
    EXPECT_EQ(renderer->highlight_line_style().line_style_type(), qvSHORT_DASH_LINE);
    renderer->set_highlight_line_style(qvLineStyle(qvDOTTED_LINE));
    EXPECT_EQ(renderer->highlight_line_style().line_style_type(), qvDOTTED_LINE);
}

TEST_F(Renderer, StoresCamerasAndLightSetsAtAnyIndex) {
    auto* camera = new qvCamera(1, 0);
    // Slot 3 is filled while slot 2 has nothing in it, so the table grows over gaps, and a reader
    // of any slot must expect null.
    renderer->set_camera(camera, 3);
    EXPECT_EQ(renderer->camera(3), camera);
    EXPECT_EQ(renderer->camera(2), nullptr);
    // Storing a camera also sets its window size to that of the renderer, so the caller's camera
    // object is changed by the call.
    EXPECT_EQ(camera->window_size(), renderer->size());
    renderer->unset_camera(3);
    EXPECT_EQ(renderer->camera(3), nullptr);
    // A null camera empties its entry as unsetting does.
    renderer->set_camera(new qvCamera(1, 0), 3);
    renderer->set_camera(nullptr, 3);
    EXPECT_EQ(renderer->camera(3), nullptr);
    auto* set = new qvLightSet(qvLIGHT_SET_DEFAULT);
    renderer->set_lightset(set, 1);
    EXPECT_EQ(renderer->lightset(1), set);
}

TEST_F(Renderer, RaisesTheStackDepthOnlyWhileNoRendererLives) {
    // With the fixture's renderer alive the request for 30 has no effect and the depth stays at
    // 20.
    qvRenderer::s_set_max_stack_depth(30);
    EXPECT_EQ(qvRenderer::max_stack_depth(), 20);
    // The last renderer has to go first, or the second request would be ignored like the first.
    renderer = nullptr;
    qvRenderer::s_set_max_stack_depth(30);
    EXPECT_EQ(qvRenderer::max_stack_depth(), 30);
    // The limit moves upwards only: asking for 10 after 30 leaves 30, even with no renderer alive.
    qvRenderer::s_set_max_stack_depth(10);
    EXPECT_EQ(qvRenderer::max_stack_depth(), 30);
}

TEST_F(Renderer, PrintsInsideAFrameWithoutEndingIt) {
    renderer->begin();
    std::ostringstream out;
    renderer->print(out, 2);
    // Printing has to leave the open frame alone. If it closed the frame, begun() would give 0
    // here and the end() below would have no frame to close.
    EXPECT_EQ(renderer->begun(), 1);
    renderer->end();
    const std::string text = out.str();
    // With position 0, rfind can match only at the very start of the text, so this tests a prefix
    // without searching the rest.
    EXPECT_EQ(text.rfind("qvRenderer {\nqvBeginState {\n", 0), 0u);
    EXPECT_NE(text.find("\nbetween call to begin() and call to end()\n"), std::string::npos);
    EXPECT_NE(text.find("\nnot between call to begin_pick() and call to end_pick()\n"),
              std::string::npos);
    EXPECT_NE(text.find("\ndriver_table size is 5\n"), std::string::npos);
    EXPECT_NE(text.find("\nqvMarkerFont {\n"), std::string::npos) << "the held marker font";
    EXPECT_NE(text.find("\nthe_vis_filter_callback is not defined\n"), std::string::npos);

    std::ostringstream after;
    renderer->print(after, 0);
    EXPECT_NE(after.str().find("\nnot between call to begin() and call to end()\n"),
              std::string::npos);
    std::ostringstream missing;
    // Slot 1 is one of the empty driver slots, and the printout then consists of a message instead
    // of a driver's data.
    renderer->print_driver(missing, 1, 0);
    EXPECT_EQ(missing.str(), "No driver of index 1\n");
}

TEST_F(Renderer, PrintsEveryFieldInTheOrderOfItsData) {
    std::ostringstream out;
    renderer->print(out, 0);
    const std::vector<std::string> lines = outer_lines(out.str());
    // The list fixes the order of the report as well as its content, so a field added to the
    // printout needs its label at the matching place here.
    const std::vector<std::string> labels = {
        "qvRenderer {",
        "qvBeginState {",
        "not between call to begin() and call to end()",
        "not between call to begin_pick() and call to end_pick()",
        "not between call to begin_read_image() and call to end_read_image()",
        "not between call to begin_write_image() and call to end_write_image()",
        "the_driver is ",
        "Current driver type is ",
        "are_in_immediate_mode is ",
        "use_software_picking is ",
        "pick_one_method is ",
        "pick_all_method is ",
        "the_local_pick_driver_index is ",
        "max_pick_paths is ",
        "can_pick_all is ",
        "only_pick_first_in_struct is ",
        "only_pick_first_after_id is ",
        "do_pickid_pick is ",
        "the_pick_id is ",
        "npicks is ",
        "npicks_needed is ",
        "renderer_pick_path is ",
        "return_pick_list is ",
        "second_pick_pass is ",
        "current_name_set is ",
        "highlight_inclusion_set is ",
        "highlight_exclusion_set is ",
        "invisibility_inclusion_set is ",
        "invisibility_exclusion_set is ",
        "pick_inclusion_set is ",
        "pick_exclusion_set is ",
        "the_name_set_size_limit is ",
        "current_name_set_changed is ",
        "highlighting is ",
        "invisibility is ",
        "fptr is render_structure_normal",
        "highlight_colour is gsColour {",
        "highlight_line_style is ",
        "camera_table is ",
        "the_current_camera_table_index is ",
        "lightset_table is ",
        "the_current_lightset_table_index is ",
        "font_table is ",
        "the_current_font_table_index is ",
        "driver_table is ",
        "Current driver index is ",
        "colour_approximation_table is ",
        "the_current_colour_approximation_table_index is ",
        "colour_table is ",
        "image_colour_table is ",
        "indirect_colour is gsColour {",
        "image_read_begin_called_make_current is ",
        "image_write_begin_called_make_current is ",
        "text_font_ok is ",
        "marker_font is ",
        "Value of always_enable_zbuffer() is ",
        "Value of always_reset_scissor_box() is ",
        "Value of get_erase_stencil_buffer() is ",
        "the_pipeline_context is ",
        "the_pipeline_context_stack is ",
        "the_lock_masks is ",
        "all_unlocked is ",
        "Renderers DC viewport is ",
        "Renderers DC window size is ",
        "npc_area is ",
        "the_aspect_ratio is ",
        "aspect_ratio_fixed is ",
        "Paper size is gsPaperSize {",
        "paper_size_set is ",
        "Pixels/mm is ",
        "driver_add_ok is ",
        "Background colour is gsColour {",
        "the_draw_quality_cache size is ",
        "spare_camera is ",
        "culling_mode is qvCULLING_DRAW_MODE_ENABLED",
        "Value of num_culled_zones() is ",
        "the_view_border_hint is ",
        "the_clip_planes_hint is ",
        "Value of allow_opengl_multitexture() is ",
        "Value of ogl_displist_enabled() is ",
        "Value of two_sided_lighting_enabled() is ",
        "Value of render_action() is ",
        "Value of environment_texture_flag() is ",
        "Value of select_read_buffer() is ",
        "Value of cull_face() is ",
        "pick_peek is ",
        "pick_aborted is ",
        "line_width_steps size is ",
        "refine_picks_value is ",
        "}",
    };
    // The sizes have to agree before the loop, since one index runs through both lists and a
    // shorter printout would be read past its end. On failure the whole text is shown.
    ASSERT_EQ(lines.size(), labels.size()) << out.str();
    // A line passes when it starts with its label. "npicks is " therefore accepts any count, while
    // "fptr is render_structure_normal" fixes the value too.
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(lines[i].rfind(labels[i], 0), 0u) << lines[i] << " for " << labels[i];
}

TEST_F(Renderer, PrintsItsTablesAndVisibilityFilterWithoutBlankLinesAboveLevelZero) {
    std::ostringstream out;
    renderer->print(out, 1);
    const std::vector<std::string> lines = outer_lines(out.str());
    // Counting empty strings finds blank lines between the fields, which the nested output at
    // level 1 might otherwise bring in.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()), 0) << out.str();
    // Only the camera, font, driver and colour approximation tables list their entries.
    std::vector<std::string> sizes;
    // From a line that begins "camera_table size is " the text before " size is " is kept, giving
    // "camera_table". A line such as "line_width_steps size is " lacks "_table" and is passed
    // over.
    for (const std::string& line : lines)
        if (line.find("_table size is ") != std::string::npos)
            sizes.push_back(line.substr(0, line.find(" size is ")));
    EXPECT_EQ(sizes, (std::vector<std::string>{"camera_table", "font_table", "driver_table",
                                               "colour_approximation_table"}));
    // The subtractions below are unsigned, so with fewer than four lines they would wrap round to
    // a huge index.
    ASSERT_GE(lines.size(), 4u);
    // The filter's three lines come just before the final line of the printout, so they are found
    // by counting back from the end, whatever the number of table entries printed above.
    EXPECT_EQ(lines[lines.size() - 4], "the_vis_filter_op is qvVIS_FILTER_NONE");
    EXPECT_EQ(lines[lines.size() - 3], "the_vis_filter_mask is 0");
    EXPECT_EQ(lines[lines.size() - 2], "the_vis_filter_callback is not defined");
}

/// A driver that writes down the fonts and light sets it is given.
class FontDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    // Each override notes the pointer first and then calls the base class, so the recorded driver
    // still behaves like a RecordingDriver. Null is noted like any other value.
    void set_text_font(qvTextFont* font) override {
        text_fonts.push_back(font);
        RecordingDriver::set_text_font(font);
    }
    void set_marker_font(qvMarkerFont* font) override {
        marker_fonts.push_back(font);
        RecordingDriver::set_marker_font(font);
    }
    void lightset(qvLightSet* set) override {
        light_sets.push_back(set);
        RecordingDriver::lightset(set);
    }
    // The lists hold plain addresses for comparison and keep nothing alive. Repeats stay in,
    // because a test may need to know how often a call came.
    std::vector<qvTextFont*> text_fonts;
    std::vector<qvMarkerFont*> marker_fonts;
    std::vector<qvLightSet*> light_sets;
};

TEST_F(Renderer, TakesTheSystemsFontsSoThatTextDraws) {
    // Without this check an empty system table would let the loop below pass without comparing a
    // single font.
    ASSERT_GT(qvS::ntext_font(), 0);
    for (int index = 0; index < qvS::ntext_font(); ++index)
        EXPECT_EQ(renderer->get_text_font(index), qvS::text_font(index)) << index;
    // One past the end and -1 both give null. For fonts, -1 doesn't mean the current entry as it
    // does for driver().
    EXPECT_EQ(renderer->get_text_font(qvS::ntext_font()), nullptr);
    EXPECT_EQ(renderer->get_text_font(-1), nullptr);
    EXPECT_EQ(renderer->marker_font(), qvS::marker_font());

    // The fixture's use() returns a RecordingDriver reference, so it is cast back to the type
    // created in the same expression.
    FontDriver& driver = static_cast<FontDriver&>(use(new FontDriver(window)));
    // Installing the driver already sends it the marker font, exactly once and without a frame.
    EXPECT_EQ(driver.marker_fonts, std::vector<qvMarkerFont*>{qvS::marker_font()});
    const qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvText2D({0, 0}, "text"));
    renderer->render_network(root.get());
    EXPECT_EQ(renderer->text_font_is_ok(), 1);
    // The last font sent counts here, since the driver may be given fonts more than once in the
    // course of a frame.
    EXPECT_EQ(driver.text_fonts.back(), qvS::text_font(0));
}

TEST_F(Renderer, GivesTheDriverOnlyTheFontsAndLightSetsInForce) {
    FontDriver& driver = static_cast<FontDriver&>(use(new FontDriver(window)));
    qvTextFont* font = qvS::text_font(0);
    auto* set = new qvLightSet(qvLIGHT_SET_DEFAULT);
    // Outside a frame the two setters change only the renderer's tables, and the driver hears
    // nothing.
    renderer->set_text_font(font, 0);
    renderer->set_lightset(set, 0);
    EXPECT_TRUE(driver.text_fonts.empty()) << "not begun";
    EXPECT_TRUE(driver.light_sets.empty()) << "not begun";

    renderer->begin();
    // The lists are emptied after begin() so that whatever the start of the frame sends isn't
    // mistaken for an effect of the setters.
    driver.text_fonts.clear();
    driver.light_sets.clear();
    // Index 0 is the one in force for both tables, so entries 2 and 1 are stored without a word to
    // the driver. The last two checks of the test show that they were kept.
    renderer->set_text_font(font, 2);
    renderer->set_lightset(set, 1);
    EXPECT_TRUE(driver.text_fonts.empty()) << "not the current index";
    EXPECT_TRUE(driver.light_sets.empty()) << "not the current index";
    renderer->set_text_font(nullptr, 0);
    // The set already stands at index 0, yet it is sent again: an unchanged light set isn't
    // filtered out, in contrast to an unchanged marker font.
    renderer->set_lightset(set, 0);
    EXPECT_EQ(driver.text_fonts, std::vector<qvTextFont*>{nullptr});
    EXPECT_EQ(driver.light_sets, std::vector<qvLightSet*>{set});
    // The null font at the current index reaches the driver and also clears this flag, so drawing
    // text then gives an error.
    EXPECT_EQ(renderer->text_font_is_ok(), 0);
    renderer->draw(qvText2D({0, 0}, "text"));
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_TEXT_WITHOUT_FONT});
    renderer->end();
    EXPECT_EQ(renderer->get_text_font(2), font);
    EXPECT_EQ(renderer->lightset(1), set);
}

TEST_F(Renderer, SendsANewMarkerFontOnly) {
    FontDriver& driver = static_cast<FontDriver&>(use(new FontDriver(window)));
    // Installing the driver has already sent it a font, which would otherwise stand first in the
    // list.
    driver.marker_fonts.clear();
    renderer->set_marker_font(qvS::marker_font());
    EXPECT_TRUE(driver.marker_fonts.empty());
    std::istringstream in("vell * x 5 3 1 0");
    auto* font = new qvMarkerFont(in);
    renderer->set_marker_font(font);
    // A count of 1 means a single holder, so the font lasts only as long as that reference does.
    EXPECT_EQ(font->reference_count(), 1);
    // The new font may be gone after this call, so the check that follows uses its address alone.
    renderer->set_marker_font(nullptr);
    EXPECT_EQ(driver.marker_fonts, (std::vector<qvMarkerFont*>{font, nullptr}));
}

TEST_F(Renderer, SharesTheSystemsFontTableWhenAsked) {
    // The setting matters when a renderer is built. It is turned off again right after the pair is
    // made, and the two still share their table, while the fixture's renderer, built earlier,
    // keeps its own.
    qvS::share_text_font_table(1);
    HeldWindow other_window;
    const qvHandle<qvRenderer> first(new qvRenderer(window, qvTEST_DRIVER));
    const qvHandle<qvRenderer> second(new qvRenderer(other_window, qvTEST_DRIVER));
    qvS::share_text_font_table(0);
    first->set_text_font(qvS::text_font(0), 4);
    EXPECT_EQ(second->get_text_font(4), qvS::text_font(0));
    // Setting index 4 makes the system's own table five entries long, so the pair uses that table
    // and not a common copy of it.
    EXPECT_EQ(qvS::ntext_font(), 5);
    // A renderer of its own table keeps to it.
    EXPECT_EQ(renderer->get_text_font(4), nullptr);
}

TEST_F(Renderer, MeasuresTextHeightFirstInTheFontsLayout) {
    const qvTextFont& font = *qvS::text_font(0);
    // Fixes the text, the font, the path and the alignment, so that two results differ only
    // through height, expansion and spacing.
    const auto measure = [&](double height, double expansion, double spacing) {
        return renderer->text_extent("Wide", 4, 0, height, expansion, spacing, qvPATH_RIGHT,
                                     qvH_ALIGN_LEFT, qvV_ALIGN_BASE, qvTEXT_KERNING_OFF);
    };
    const giBox2 plain = measure(1, 1, 0);
    EXPECT_GT(plain.width(), 0);
    EXPECT_GT(plain.height(), 0);
    // Height scales both ways, expansion only across, spacing adds between the characters.
    EXPECT_TRUE(measure(2, 1, 0).coincident(
        giBox2(2 * plain.min.x, 2 * plain.min.y, 2 * plain.max.x, 2 * plain.max.y), 1e-9));
    const giBox2 wide = measure(1, 2, 0);
    EXPECT_NEAR(wide.height(), plain.height(), 1e-9);
    EXPECT_GT(wide.width(), 1.5 * plain.width());
    // "Wide" has four characters and so three gaps: a spacing of 0.5 adds 3 * 0.5 = 1.5 to the
    // width, with nothing after the last character.
    EXPECT_NEAR(measure(1, 1, 0.5).width(), plain.width() + 3 * 0.5, 1e-9);

    giPoint2 next, next_too;
    // Wrapping the index in qvTextFontIndex picks the overload that can also return the point
    // where following text would start.
    const giBox2 by_attribute =
        renderer->text_extent("Wide", 4, qvTextFontIndex(0), 1, 2, 0, qvPATH_RIGHT, qvH_ALIGN_LEFT,
                              qvV_ALIGN_BASE, &next);
    EXPECT_TRUE(by_attribute.coincident(wide, 1e-12));
    // The font takes expansion, spacing and height, here 2, 0, 1, where the renderer takes height
    // first, 1, 2, 0. All are numbers, so the compiler wouldn't notice a mix-up.
    EXPECT_TRUE(font.text_extent("Wide", 4, 2, 0, 1, qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_BASE,
                                 &next_too)
                    .coincident(wide, 1e-12));
    EXPECT_EQ(next, next_too);

    // Index 7 has no font, which gives a box of zero size at the origin, matched with tolerance 0,
    // together with an error code.
    EXPECT_TRUE(renderer
                    ->text_extent("a", 1, 7, 1, 1, 0, qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_BASE,
                                  qvTEXT_KERNING_OFF)
                    .coincident(giBox2(0, 0, 0, 0), 0));
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_TEXT_EXTENT_FONT_INVALID});
}

// One view hangs on each of two renderers, so the test can tell a notice to the renderer's own
// views from one sent to all views.
TEST_F(Renderer, TellsTheViewsThatItDrawsThatTheyChanged) {
    HeldWindow other_window;
    const qvHandle<qvRenderer> other(new qvRenderer(other_window, qvTEST_DRIVER));
    const qvHandle<qvView> mine(new qvView(renderer.get(), nullptr));
    const qvHandle<qvView> theirs(new qvView(other.get(), nullptr));
    struct Counter : coReceiver {
        static void count(void* receiver) {
            // The address arrives as void*, so it goes back to coReceiver first and from there
            // down to Counter. A direct cast to Counter would be right only where both parts start
            // at the same address.
            ++static_cast<Counter*>(static_cast<coReceiver*>(receiver))->heard;
        }
        int heard = 0;
    } for_mine, for_theirs;
    for_mine.book_call(mine.get(), QV_VIEW_CHANGED, Counter::count);
    for_theirs.book_call(theirs.get(), QV_VIEW_CHANGED, Counter::count);
    renderer->edited();
    EXPECT_EQ(for_mine.heard, 1);
    EXPECT_EQ(for_theirs.heard, 0);
}

} // namespace
