/*
 * Counts the living `qvS` objects and ties the shared state to that count: the first constructor
 * builds it and the last destructor releases it. `qvSopen` and `qvSclose` make and delete one such
 * object.
 */
#include <qvs/system/system.h>

#include "system/shared_state.h"

#include <utility>

namespace {

int the_count = 0;
qvS* the_current_system = nullptr;

} // namespace

void qvSopen() {
    qv_set_open_flag(true);
    the_qvS_break_flag = 0;
    the_current_system = new qvS;
}

void qvSclose() {
    delete std::exchange(the_current_system, nullptr);
    qv_set_open_flag(false);
    qvS::print_debug();
}

constinit const int& qvS::count = the_count;

qvS::qvS() {
    // The count is already 1 while the state is being built, so a `qvS` made during the build
    // would not start a second one.
    if (the_count++ == 0)
        qv_shared_state().build();
}

qvS::~qvS() {
    if (--the_count == 0)
        qv_shared_state().release();
}
