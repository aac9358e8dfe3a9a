#include "system/shared_state.h"

#include <qvs/element/attribute_array.h>
#include <qvs/system/system.h>

#include <utility>

void qvSharedState::build() {
    qvS::set_break_checker(nullptr);
    qvS::seterrfunc(nullptr);
    renderers.open();
    views.open();
    attribute_array = new qvAttributeArray(1, 1);
    attribute_array->reference();
}

void qvSharedState::release() {
    qv_run_close_functions();
    renderers.close();
    views.close();
    std::exchange(attribute_array, nullptr)->unreference();
}

qvSharedState& qv_shared_state() {
    static qvSharedState* const the_state = new qvSharedState;
    return *the_state;
}

qvAttributeArray* qvS::attribute_array() {
    return qv_shared_state().attribute_array;
}
