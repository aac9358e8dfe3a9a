/*
 * Holds the structure a window is to explode, counted by reference, and one flag per element type;
 * a type outside the flags reads as 0 and cannot be set.
 */
#include <qvs/driver/explode_window.h>

#include <qvs/element/structure.h>

qvExplodeWindow::qvExplodeWindow() {
    reset_explode_flags();
}

qvExplodeWindow::~qvExplodeWindow() {
    if (the_target)
        the_target->unreference();
}

void qvExplodeWindow::structure(qvStructure* target) {
    // The new target gains its reference before the old one gives its own up, so passing the
    // current target again never drops its last reference.
    if (target)
        target->reference();
    if (the_target)
        the_target->unreference();
    the_target = target;
}

void qvExplodeWindow::do_explode(qvGraphicalElementType type, int on) {
    if (type >= 0 && type < flag_count)
        the_explode_flags[type] = on;
}

int qvExplodeWindow::do_explode(qvGraphicalElementType type) const {
    return type >= 0 && type < flag_count ? the_explode_flags[type] : 0;
}

void qvExplodeWindow::reset_explode_flags() {
    the_explode_flags.fill(0);
    for (int type = qvTRIANGLE_BLOCK; type <= qvMARKERS; ++type)
        the_explode_flags[type] = 1;
    the_explode_flags[qvPOLYMARK3] = 1;
    the_explode_flags[qvFLOAT_POLYMARK3] = 1;
}

int qvExplodeWindow::equal(const qvWindow& other) const {
    return the_target == static_cast<const qvExplodeWindow&>(other).the_target;
}
