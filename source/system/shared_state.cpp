#include "system/shared_state.h"

#include <qvs/system/system.h>

void qvSharedState::build() {
    qvS::set_break_checker(nullptr);
    qvS::seterrfunc(nullptr);
}

void qvSharedState::release() {
    qv_run_close_functions();
}

qvSharedState& qv_shared_state() {
    static qvSharedState* const the_state = new qvSharedState;
    return *the_state;
}
