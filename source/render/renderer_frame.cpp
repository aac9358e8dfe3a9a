#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/driver/driver.h>
#include <qvs/element/attribute_lock_mask.h>
#include <qvs/element/graphical_element.h>

void qvRenderer::begin() {
    if (is_begun)
        return qvSerr(qvERR_RENDERER_BEGUN_TWICE);
    is_begun = 1;
    the_driver->begin();
    the_driver->push_modelling_stack();
    the_lock_masks[0].unlock_all();
    all_unlocked = 1;
    the_num_culled_zones = 0;
}

void qvRenderer::end() {
    if (!is_begun)
        return qvSerr(qvERR_RENDERER_END_WITHOUT_BEGIN);
    the_driver->pop_modelling_stack();
    the_driver->end();
    is_begun = 0;
}

void qvRenderer::draw(const qvGraphicalElement& element) {
    if (element.isa(qvATTRIBUTE)) {
        const qvHandle<qvGraphicalElement> copy(element.copy());
        copy->draw(this);
    } else {
        element.draw(this);
    }
}

void qvRenderer::draw(qvGraphicalElement* element) {
    const qvHandle<qvGraphicalElement> held(element);
    element->draw(this);
}
