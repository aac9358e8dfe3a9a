#include "system/shared_state.h"

#include <qvs/element/line.h>
#include <qvs/system/system.h>

void qvSharedState::build() {
    qvS::set_break_checker(nullptr);
    qvS::seterrfunc(nullptr);
    renderers.open();
    views.open();
    qvLine::create_heap(5000);
}

void qvSharedState::release() {
    qv_run_close_functions();
    renderers.close();
    views.close();
    qvLine::delete_heap();
}

qvSharedState& qv_shared_state() {
    static qvSharedState* const the_state = new qvSharedState;
    return *the_state;
}
