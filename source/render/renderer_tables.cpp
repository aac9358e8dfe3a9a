/*
 * Builds and tears down a renderer and gives access to the tables it draws from: cameras, light
 * sets, fonts, colour approximations and colours. A table setter stores its object in the slot
 * first, then passes it to the current driver if that slot is the one in use; for cameras, fonts
 * and light sets this happens only while the renderer is begun. Colours are resolved in two steps,
 * an index through the colour table and the result through an approximation. Class-wide counters
 * guard the stack depth that constructors size their arrays from.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/base/name_set.h>
#include <qvs/base/table.h>
#include <qvs/driver/driver.h>
#include <qvs/element/attribute_lock_mask.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/name_set_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/font/font_base.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/render/camera.h>
#include <qvs/render/view.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/colour_table.h>
#include <qvs/shading/light_set.h>
#include <qvs/system/system.h>
#include <qvs/texture/texture_flag.h>

int qvRenderer::s_max_stack_depth = 20;
// Copied into the renderer at construction, so a change here reaches only renderers built later.
qvCullingMode qvRenderer::s_default_culling_mode = qvCULLING_DRAW_MODE_ENABLED;
// Rises as the last step of the constructor and falls as the last step of the destructor.
int qvRenderer::s_renderers_alive = 0;
int qvRenderer::s_renderers_constructed = 0;
int qvRenderer::s_begin_counts[qvBEGIN_MAX] = {};

namespace {

template <class Entry>
Entry* typed_entry(const qvTable& table, int index) {
    // The cast is unchecked and holds only as long as a table is filled with the type its setter
    // takes.
    return static_cast<Entry*>(table[index]);
}

/// The font when it can measure text; error 1270 and null otherwise.
const qvTextFont* measuring_font(const qvTextFont* font) {
    // An empty slot and a font whose status is not qvFONT_OK are refused alike, so callers need
    // only test for null.
    if (font && font->status() == qvFONT_OK)
        return font;
    qvSerr(qvERR_TEXT_EXTENT_FONT_INVALID);
    return nullptr;
}

} // namespace

qvRenderer::qvRenderer(qvWindow* window, qvDriverType type)
    : the_highlight_colour(std::make_unique<gsColour>(1.0, 0.0, 0.0)),
      the_culling_mode(s_default_culling_mode) {
    // The post-increment makes this true for the first renderer of the process only. Later ones
    // leave the counts alone, even when all earlier renderers are gone, because the destructor
    // does not lower this total.
    if (s_renderers_constructed++ == 0)
        std::fill(std::begin(s_begin_counts), std::end(s_begin_counts), 0);
    qvS::add_top(this);
    the_camera_table = new qvTable;
    the_lightset_table = new qvLightSetTable;
    qvTable* const system_fonts = qvS::text_font_table();
    // With a shared table, a font set through one renderer shows up in the others that share it.
    // Without sharing, or with no system table, the renderer gets a table of its own.
    the_font_table = qvS::share_text_font_table() && system_fonts ? system_fonts : new qvTable;
    the_driver_table = new qvTable;
    the_colour_approximation_table = new qvTable;

    // The default driver must be in its slot before the next line can read its resolution.
    add_driver(qvDEFAULT_DRIVER_INDEX, window, type, nullptr);
    the_pixels_per_mm = entry(qvDEFAULT_DRIVER_INDEX)->pixels_per_mm();
    for (const int empty : {qvRB_DRIVER_INDEX, qvDB_DRIVER_INDEX, qvPLOT_DRIVER_INDEX})
        the_driver_table->set(empty, nullptr);

    the_camera_table->add(new qvCamera(1, 0));
    the_lightset_table->add(new qvLightSet);
    the_pipeline_context = new qvPipelineContext(1, 1);
    select_driver(qvDEFAULT_DRIVER_INDEX);
    set_colour_approximation(new qvRGBColourApproximation, 0);

    // Read once, so that the context stack, the quality cache and the lock masks get the same
    // length.
    const int depth = s_max_stack_depth;
    the_pipeline_context_stack = new qvPipeContextStack(this, depth);
    // The slots stay null until draw_quality_cache makes an entry on first use.
    the_draw_quality_cache.resize(static_cast<std::size_t>(depth));
    the_spare_camera = new qvCamera(1, 0);
    the_lock_masks = std::make_unique<gsAttributeLockMask[]>(static_cast<std::size_t>(depth));
    for (qvHandle<qvNameSet>& names : the_name_sets)
        names = new qvNameSet;
    the_highlight_line_style = new qvLineStyle(qvSHORT_DASH_LINE);
    // The sixteen default colours, so that index 1, every default colour, resolves to white.
    the_colour_table = new qvColourTable(qvRGB_COLOUR_TABLE, 1, 1);
    for (int i = 0; i < qvS::ntext_font(); ++i)
        set_text_font(qvS::text_font(i), i);
    set_marker_font(qvS::marker_font());
    // the_data is set only here, so nothing called earlier in the constructor may rely on it.
    the_data = std::make_unique<qvRendererData>();
    ++s_renderers_alive;
}

qvRenderer::~qvRenderer() {
    // Undoes add_top before any member goes, so the system does not list a renderer that is half
    // taken apart.
    qvS::remove(this);
    the_pipeline_context = nullptr;
    the_pipeline_context_stack = nullptr;
    the_draw_quality_cache.clear();
    the_spare_camera = nullptr;
    the_lock_masks.reset();
    the_highlight_line_style = nullptr;
    the_highlight_colour.reset();
    the_colour_table = nullptr;
    // This table is held by a plain pointer, not a handle, so its reference has to be given up by
    // hand.
    if (the_image_colour_table)
        the_image_colour_table->unreference();
    the_clip_planes_hint = nullptr;
    the_camera_table = nullptr;
    the_lightset_table = nullptr;
    // This drops only the renderer's own hold; a table shared through qvS can live on.
    the_font_table = nullptr;
    the_colour_approximation_table = nullptr;
    // The drivers go before the marker font, because set_marker_font hands the font to the driver
    // by pointer.
    destroy_drivers();
    the_marker_font = nullptr;
    for (qvHandle<qvNameSet>& names : the_name_sets)
        names = nullptr;
    the_data.reset();
    --s_renderers_alive;
}

void qvRenderer::s_set_max_stack_depth(int depth) {
    // The depth can only grow, and only while no renderer is alive, since a live one has already
    // sized its arrays. From 20, a call with 30 gives 30 and a later call with 10 is ignored
    // without an error.
    if (depth > s_max_stack_depth && s_renderers_alive == 0)
        s_max_stack_depth = depth;
}

int qvRenderer::nbegin(qvBeginState state) {
    // Both bounds are tested because the state indexes a plain array; a value outside them counts
    // as zero calls.
    return state >= 0 && state < qvBEGIN_MAX ? s_begin_counts[state] : 0;
}

void qvRenderer::set_camera(qvCamera* camera, int index) {
    if (!camera)
        return unset_camera(index);
    // The camera takes on this renderer's window size before it is stored or sent on, so the
    // driver does not receive one still sized for another window.
    camera->window_size(the_viewport_box);
    the_camera_table->set(index, camera);
    if (is_begun && index == the_current_camera_table_index)
        the_driver->camera(camera);
}

void qvRenderer::unset_camera(int index) {
    // Storing null keeps the slot, so the other cameras keep their indices. An index outside the
    // table is ignored without an error.
    if (index >= 0 && index < the_camera_table->nelements())
        the_camera_table->set(index, nullptr);
}

qvCamera* qvRenderer::camera(int index) const {
    return typed_entry<qvCamera>(*the_camera_table, index);
}

void qvRenderer::set_text_font(qvTextFont* font, int index) {
    the_font_table->set(index, font);
    if (is_begun && index == the_current_font_table_index)
        set_driver_text_font(font, index);
}

qvTextFont* qvRenderer::get_text_font(int index) const {
    return typed_entry<qvTextFont>(*the_font_table, index);
}

void qvRenderer::set_marker_font(qvMarkerFont* font) {
    // Setting the font already held ends here, so the driver is not told a second time.
    if (font == the_marker_font.get())
        return;
    the_marker_font = font;
    if (the_driver)
        the_driver->set_marker_font(font);
}

void qvRenderer::set_lightset(qvLightSet* set, int index) {
    the_lightset_table->set(index, set);
    if (is_begun && index == the_current_lightset_table_index)
        the_driver->lightset(set);
}

qvLightSet* qvRenderer::lightset(int index) const {
    return (*the_lightset_table)[index];
}

giBox2 qvRenderer::text_extent(const char* text, int count, int index, double height,
                               double expansion, double spacing, qvTextPathType path,
                               qvHorizontalAlignmentType horizontal,
                               qvVerticalAlignmentType vertical, qvTextKerningType kerning,
                               giPoint2* concat_point) const {
    // The font takes expansion, spacing and height in that order, while this method takes height
    // first. All three are doubles, so a mix-up would compile without complaint.
    if (const qvTextFont* font = measuring_font(get_text_font(index)))
        return font->text_extent(text, count, expansion, spacing, height, path, horizontal,
                                 vertical, kerning, concat_point);
    // After the error the caller gets a box of zeros, and concat_point is left as it was.
    return giBox2(0, 0, 0, 0);
}

giBox2 qvRenderer::text_extent(const char* text, int count, const qvTextFontIndex& index,
                               double height, double expansion, double spacing, qvTextPathType path,
                               qvHorizontalAlignmentType horizontal,
                               qvVerticalAlignmentType vertical, giPoint2* concat_point) const {
    if (const qvTextFont* font = measuring_font(get_text_font(index.index())))
        return font->text_extent(text, count, expansion, spacing, height, path, horizontal,
                                 vertical, concat_point);
    return giBox2(0, 0, 0, 0);
}

void qvRenderer::set_colour_approximation(qvColourApproximation* approximation, int index) {
    the_colour_approximation_table->set(index, approximation);
    // There is no is_begun test, unlike in the camera and font setters: the current driver is told
    // at once, inside a frame or not.
    if (index == the_current_colour_approximation_table_index && the_driver)
        the_driver->set_colour_approximation(approximation);
}

qvColourApproximation* qvRenderer::colour_approximation(int index) const {
    return typed_entry<qvColourApproximation>(*the_colour_approximation_table, index);
}

void qvRenderer::set_colour_table(qvColourTable* table) {
    // Refusing null keeps the earlier table in place, so print_tables can use it without a test.
    if (!table)
        return qvSerr(qvERR_COLOUR_TABLE_NULL);
    the_colour_table = table;
}

void qvRenderer::set_colour_table_entry(int index, const gsColour& colour) {
    if (colour.type() != qvINDEX_COLOUR)
        return qvSerr(qvERR_COLOUR_ENTRY_NOT_INDEX);
    the_colour_table->set(index, colour);
}

gsColour qvRenderer::from_colour_table(const gsColour& colour) const {
    // A colour that is not an index comes back unchanged, so callers may pass either kind.
    return colour.type() == qvINDEX_COLOUR && the_colour_table
               ? the_colour_table->query(colour.index())
               : colour;
}

const gsColour& qvRenderer::indirect(const gsColour& colour) {
    // The result lives in one member that the next call overwrites, so a caller must use or copy
    // it before calling again.
    the_indirect_colour = from_colour_table(colour);
    // With a PEX driver, or none, the colour stays as the table gave it, without approximation.
    if (!the_driver || the_driver->type() == qvPEX_DRIVER)
        return the_indirect_colour;
    const qvColourApproximation& approximation = the_driver->colour_approximation();
    if (approximation.type() != qvRGB_COLOUR_APPROXIMATION)
        approximation.approx(the_indirect_colour);
    return the_indirect_colour;
}

gsColour qvRenderer::erase_colour(const gsColour& colour) const {
    gsColour resolved = from_colour_table(colour);
    // The approximation comes from the renderer's own table, where indirect asks the driver. The
    // work is done on a local colour, so references handed out by indirect keep their value.
    const qvColourApproximation* approximation =
        this->colour_approximation(the_current_colour_approximation_table_index);
    if (approximation && approximation->type() != qvRGB_COLOUR_APPROXIMATION)
        approximation->approx(resolved);
    return resolved;
}

void qvRenderer::set_highlight_colour(const gsColour& colour) {
    *the_highlight_colour = colour;
}

void qvRenderer::set_highlight_line_style(const qvLineStyle& style) {
    // The copy comes first: the argument may be the style held now.
    the_highlight_line_style = static_cast<qvLineStyle*>(style.copy());
}

void qvRenderer::environment_texture_flag(qvTextureFlag* flag) {
    the_data->environment_texture_flag = flag;
}

void qvRenderer::line_width_steps(const doublecoSList& thresholds) {
    the_data->line_width_steps.steps(thresholds);
}

void qvRenderer::edited() const {
    // The ++view both steps and tests, so the iterator starts ahead of the first view. Several
    // views may use one renderer, so the loop does not stop at the first match.
    for (auto view = qvS::view_it(); ++view;) {
        if (view()->renderer() == this)
            view()->edited();
    }
}

void qvRenderer::allow_back_facing_when_transparent(int on) {
    // The setting is kept by the driver, so it concerns the current driver only, and there must be
    // one.
    the_driver->allow_back_facing_when_transparent(on);
}

int qvRenderer::allow_back_facing_when_transparent() const {
    return the_driver->allow_back_facing_when_transparent();
}
