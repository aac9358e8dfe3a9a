/*
 * Keeps the table of debug flags and prints what the system holds at the moment. The getter and
 * the setter of a flag share one range check, while `print_debug()` goes through the table itself.
 * `print()` reads the shared state, and `depth` decides how far it goes into each object.
 */
#include <qvs/system/system.h>

#include <qvs/base/leak_checker.h>
#include <qvs/base/print.h>
#include <qvs/font/font_base.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/shading/reflectance_map_handler.h>

#include "system/shared_state.h"

namespace {

// Indexed by flag type and all zero, that is off, at the start. It is not part of the shared
// state, so the flags outlive a close and `qvSclose` can still read them after the release.
int the_debug_flags[qvMAX_DEBUG_FLAG_TYPE] = {};

bool check_exists(qvDebugFlagType flag) {
    if (flag >= 0 && flag < qvMAX_DEBUG_FLAG_TYPE)
        return true;
    // A flag out of range is reported here, once for both callers; the getter then returns 0 and
    // the setter leaves the table as it was.
    qvSerr(qvERR_DEBUG_FLAG_RANGE);
    return false;
}

/// One line for each object of a list, numbered from 0, with its address, and below it the
/// object's own print when `depth` asks for it.
template <class Object, class Print>
void list_objects(qvPrintFrame& frame, const char* kind, const qvRegistry<Object>& registry,
                  int depth, Print print_object) {
    int index = 0;
    for (Object* object : registry.objects()) {
        frame.line(kind, index++, " is ", static_cast<const void*>(object));
        if (depth > 0)
            print_object(*object);
    }
}

} // namespace

int qvS::debug_flag(qvDebugFlagType flag) {
    return check_exists(flag) ? the_debug_flags[flag] : 0;
}

void qvS::debug_flag(qvDebugFlagType flag, int value) {
    if (check_exists(flag))
        the_debug_flags[flag] = value;
}

void qvS::print_debug() {
    for (const int set : the_debug_flags) {
        if (set)
            gsLeakChecker::print_instance_counters(0);
    }
}

// Depth 0 gives only counts, addresses and face names, apart from the reflectance map handler,
// which gets the depth as it is. Depth 1 adds each object's own print, and from 2 on the fonts
// print in detail. It also works while the library is closed: the lists are then empty and the
// handles null.
void qvS::print(std::ostream& out, int depth) {
    qvPrintFrame frame(out, "qvS");
    frame.line("initialisation count is ", count)
        .line("break flag is ", the_qvS_break_flag)
        .line("error code ier is ", ier)
        .line(queryerrfunc() == qv_print_error ? "error reporting function is standard function"
                                               : "error reporting function is a user function");
    const qvSharedState& state = qv_shared_state();
    list_objects(frame, "Renderer ", state.renderers, depth,
                 [&](qvRenderer& renderer) { renderer.print(out, depth - 1); });
    list_objects(frame, "View ", state.views, depth,
                 [&](const qvView& view) { view.print(out, depth - 1, 1); });

    // Fonts take a switch, not a depth, so the comparison turns 2 and above into 1 and less into
    // 0.
    const int detail = depth >= 2;
    frame.line("Software marker font is ", static_cast<const void*>(state.marker_font.get()));
    if (depth > 0 && state.marker_font)
        state.marker_font->print(out, detail);
    frame.line("Total of ", ntext_font(), " fonts in font table");
    for (int i = 0; i < ntext_font(); ++i) {
        const qvTextFont* const font = text_font(i);
        // An entry of the table may be null; its line then shows an empty face name, and its print
        // is skipped below.
        frame.line("Text font ", i, " is ", static_cast<const void*>(font), " with face name \"",
                   font ? font->face_name() : "", "\"");
        if (depth > 0 && font)
            font->print(out, detail);
    }
    if (state.reflectance_map_handler)
        state.reflectance_map_handler->print(out, depth);
}
