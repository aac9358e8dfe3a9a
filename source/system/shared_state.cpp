#include "system/shared_state.h"

#include <qvs/element/attribute_array.h>
#include <qvs/system/system.h>

#include <utility>

void qvSharedState::build() {
    qvS::set_break_checker(nullptr);
    qvS::seterrfunc(nullptr);
    element_store.reset(new qvElementStore);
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
    element_store.reset();
}

qvElementStore* qvS::element_store() {
    return qv_shared_state().element_store.get();
}

int qvS::max_attributes() {
    const qvElementStore* store = element_store();
    return store ? store->max_attributes() : 0;
}

qvSharedState& qv_shared_state() {
    static qvSharedState* const the_state = new qvSharedState;
    return *the_state;
}

qvAttributeArray* qvS::attribute_array() {
    return qv_shared_state().attribute_array;
}
