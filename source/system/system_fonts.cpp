/*
 * Stores and hands out the fonts of the shared state: text fonts by index in a table, and a single
 * marker font. Whether the table exists also tells whether the library is open, for the marker
 * font too, and the getters return null or 0 without it.
 */
#include <qvs/base/table.h>
#include <qvs/font/font_base.h>
#include <qvs/system/system.h>

#include "system/shared_state.h"

#include <istream>

// While the library is closed there is no table to hold fonts, and fonts read then are dropped.

void qvS::set_text_font(std::istream& in, int index) {
    // Tested before the font is made, so nothing is read from the stream when the font would be
    // dropped.
    if (qv_shared_state().font_table)
        set_text_font(new qvTextFont(in, qvFONT_OLD_VELL_FORMAT), index);
}

void qvS::set_text_font(qvTextFont* font, int index) {
    if (qvTable* const table = qv_shared_state().font_table.get())
        table->set(index, font);
}

qvTextFont* qvS::text_font(int index) {
    const qvTable* const table = qv_shared_state().font_table.get();
    return table ? static_cast<qvTextFont*>((*table)[index]) : nullptr;
}

int qvS::ntext_font() {
    const qvTable* const table = qv_shared_state().font_table.get();
    return table ? table->nelements() : 0;
}

qvTable* qvS::text_font_table() {
    return qv_shared_state().font_table.get();
}

void qvS::set_marker_font(std::istream& in) {
    qvSharedState& state = qv_shared_state();
    if (!state.font_table)
        return;
    // The handle takes over the new font and lets go of the one it held before.
    state.marker_font = new qvMarkerFont(in);
}

qvMarkerFont* qvS::marker_font() {
    return qv_shared_state().marker_font.get();
}
