#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/driver/driver.h>
#include <qvs/element/attribute_lock_mask.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/graphical_element.h>
#include <qvs/element/structure.h>
#include <qvs/element/text_attributes.h>
#include <qvs/render/attribute_pipeline.h>

void qvRenderer::begin() {
    if (is_begun)
        return qvSerr(qvERR_RENDERER_BEGUN_TWICE);
    is_begun = 1;
    depth_reported = 0;
    the_driver->begin();
    the_driver->push_modelling_stack();
    // Unlocked before the defaults go in, so that a lock left from the last frame cannot stop them.
    the_lock_masks[0].unlock_all();
    all_unlocked = 1;
    the_pipeline_context_stack->begin(the_pipeline_context.get());
    // The defaults have reached the driver; its complete record now stands for depth 0, so that
    // leaving any structure puts every setting back as the frame began.
    qvDrawQuality& start = draw_quality_cache(0);
    start.set(the_driver->draw_quality());
    the_pipeline_context_stack->set(start);
    if (const qvGraphicalAttribute* precision = the_pipeline_context->query(qvTEXT_PRECISION))
        the_driver->text_precision(static_cast<const qvTextPrecision&>(*precision));
    set_attribute_lock_mask();
    the_num_culled_zones = 0;
}

void qvRenderer::end() {
    if (!is_begun)
        return qvSerr(qvERR_RENDERER_END_WITHOUT_BEGIN);
    the_driver->pop_modelling_stack();
    the_driver->end();
    the_pipeline_context_stack->end();
    is_begun = 0;
}

void qvRenderer::render_network(qvStructure* root) {
    if (!root)
        return;
    are_in_immediate_mode = 0;
    if (root->type() != qvCLIENT) {
        the_driver->render_network(*root);
    } else {
        begin();
        render_structure(*root);
        end();
    }
    are_in_immediate_mode = 1;
}

void qvRenderer::execute_structure(qvStructure* root) {
    if (!root)
        return;
    are_in_immediate_mode = 0;
    if (root->type() != qvCLIENT)
        the_driver->execute_structure(*root);
    else if (is_begun)
        render_structure(*root);
    else
        qvSerr(qvERR_EXECUTE_STRUCTURE_NOT_BEGUN);
    are_in_immediate_mode = 1;
}

void qvRenderer::draw(const qvGraphicalElement& element) {
    if (element.isa(qvATTRIBUTE)) {
        // The pipeline holds what it records, so the copy lives on while its level is open.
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
