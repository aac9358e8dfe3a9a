/*
 * Builds, releases and hands out the objects that all systems share. `build()` fills the one state
 * that `qv_shared_state()` returns and `release()` empties it again, each in a fixed order. The
 * `qvS` functions here read that state on every call and return plain pointers without passing on
 * ownership, so a pointer got from them must not be used after the release.
 */
#include "system/shared_state.h"

#include <qvs/base/table.h>
#include <qvs/driver/line_fount.h>
#include <qvs/element/attribute_array.h>
#include <qvs/element/line.h>
#include <qvs/font/default_fonts.h>
#include <qvs/font/font_base.h>
#include <qvs/system/system.h>

#include <sstream>
#include <utility>

void qvSharedState::build() {
    qvS::set_break_checker(nullptr);
    qvS::seterrfunc(nullptr);
    element_store.reset(new qvElementStore);
    renderers.open();
    views.open();
    // The table has to exist before the default fonts are read: `set_text_font` and
    // `set_marker_font` both drop what they are given while there is no table.
    font_table = new qvTable;
    read_default_fonts();
    line_fount = software_line_styles();
    reflectance_map_handler = new qvReflectanceMapHandler(4, 4, 129);
    default_texture_image = make_default_texture_image();
    qvLine::create_heap(5000);
    attribute_array = new qvAttributeArray(1, 1);
    // This member is a plain pointer, not a handle, so the reference is taken by hand here and
    // given back by hand in `release()`.
    attribute_array->reference();
}

void qvSharedState::release() {
    // The close functions run first, while the shared objects are all still in place for them to
    // use.
    qv_run_close_functions();
    // Closing a registry empties it and puts its cursor before the first object; a later add is
    // ignored until the next `open()`.
    renderers.close();
    views.close();
    font_table = nullptr;
    marker_font = nullptr;
    reflectance_map_handler = nullptr;
    default_texture_image = nullptr;
    qvLine::delete_heap();
    // The member is set to null before the reference is given back, so nothing that runs during
    // `unreference()` can reach the array through `qvS::attribute_array()`.
    std::exchange(attribute_array, nullptr)->unreference();
    line_fount.reset();
    element_store.reset();
}

void qvSharedState::read_default_fonts() {
    // The font texts arrive as arrays that the caller must free. The string streams copy them, so
    // the order in which text and stream go away does not matter.
    const std::unique_ptr<char[]> text(gsDefaultFonts::software_text());
    std::istringstream text_in(text.get());
    qvS::set_text_font(text_in, 0);
    const std::unique_ptr<char[]> markers(gsDefaultFonts::software_markers());
    std::istringstream markers_in(markers.get());
    qvS::set_marker_font(markers_in);
}

qvElementStore* qvS::element_store() {
    return qv_shared_state().element_store.get();
}

int qvS::max_attributes() {
    const qvElementStore* store = element_store();
    // With the library closed there is no store, and the answer is 0 instead of a call through
    // null.
    return store ? store->max_attributes() : 0;
}

std::unique_ptr<gsLineFount> qvSharedState::software_line_styles() {
    // One character of each pattern for every few pixels; solid, dotted, dash-dot, short dash,
    // long dash and centre line, in the order of the line style numbers.
    const char* const patterns[] = {
        "1", "10", "111010", "11110000", "1111111100000000", "1111111111001100"};
    auto fount = std::make_unique<gsLineFount>(5);
    for (unsigned style = 0; style < std::size(patterns); ++style)
        fount->define_style(style, patterns[style]);
    return fount;
}

gsLineFount* qvS::software_line_fount() {
    return qv_shared_state().line_fount.get();
}

qvVellImage* qvSharedState::make_default_texture_image() {
    auto* image = new qvVellImage("default_texture_image", 2, 2);
    const double black[3] = {0, 0, 0}, white[3] = {1, 1, 1};
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y)
            image->set_pixel(x, y, x == y ? black : white);
    }
    return image;
}

qvImage* qvS::default_texture_image() {
    return qv_shared_state().default_texture_image.get();
}

qvReflectanceMapHandler* qvS::reflectance_map_handler() {
    return qv_shared_state().reflectance_map_handler.get();
}

qvSharedState& qv_shared_state() {
    // The state is made at the first call, so static initialisers in other files may call this in
    // whatever order they run.
    static qvSharedState* const the_state = new qvSharedState;
    return *the_state;
}

qvAttributeArray* qvS::attribute_array() {
    return qv_shared_state().attribute_array;
}
