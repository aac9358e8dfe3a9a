/*
 * Keeps the attribute state that goes with the renderer's descent through nested structures.
 * Entering a structure pushes the context stack, the driver's modelling stack and a lock mask
 * together, and leaving one undoes them in step. Whether an attribute takes effect is decided by
 * the mask of the current level, with all_unlocked as a cached shortcut that must be refreshed
 * whenever the level or its mask changes. Name set edits and deferred attributes work on the same
 * stack.
 */
#include <qvs/render/renderer.h>

#include "render/driver_window_begun.h"

#include <qvs/base/error.h>
#include <qvs/driver/driver.h>
#include <qvs/element/attribute_lock_mask.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/name_set_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/utility/report.h>
#include <qvs/render/attribute_pipeline.h>

#include <utility>

// A return of 0 means nothing was pushed, so the caller must skip the structure and must not call
// pop_stack for it.
int qvRenderer::push_stack() {
    qvPipeContextStack& stack = *the_pipeline_context_stack;
    if (stack.depth() >= stack.max_depth()) {
        // A network that calls itself would otherwise run off the per-depth arrays.
        if (!std::exchange(depth_reported, 1))
            ut_report_assert_failure(
                __FILE__, __LINE__, "structures nested beyond the maximum stack depth are skipped");
        return 0;
    }
    stack.push();
    the_driver->push_modelling_stack();
    set_attribute_lock_mask();
    return 1;
}

void qvRenderer::pop_stack() {
    qvPipeContextStack& stack = *the_pipeline_context_stack;
    if (stack.depth() == 0)
        return;
    // What comes back from the level above must pass any lock of the level being left.
    all_unlocked = 1;
    stack.pop();
    name_set_changed();
    the_driver->pop_modelling_stack();
    // Takes the shortcut from the mask of the level returned to. When the last level has been
    // popped the index is -1, and all_unlocked stays 1.
    attribute_locking(1);
}

const qvGraphicalAttribute* qvRenderer::get_from_stack(qvGraphicalElementType type) const {
    return the_pipeline_context_stack->get(type);
}

// Reads the context that set_in_pipeline_context writes, not the stack that changes during a walk.
const qvGraphicalAttribute* qvRenderer::pipeline_query(qvGraphicalElementType type) const {
    return the_pipeline_context->query(type);
}

void qvRenderer::set_in_pipeline_context(const qvGraphicalAttribute* attribute) {
    if (is_begun)
        return qvSerr(qvERR_SET_CONTEXT_WHILE_BEGUN);
    the_pipeline_context->set(attribute);
    // These two types are also handed to the driver at once, which needs its window current
    // because no frame is open here.
    if (attribute->type() == qvDRAW_QUALITY) {
        const DriverWindowBegun current(*the_driver);
        the_driver->draw_quality(static_cast<const qvDrawQuality*>(attribute));
    } else if (attribute->type() == qvZBUFFER_FLAG) {
        const DriverWindowBegun current(*the_driver);
        the_driver->zbuffer_flag(static_cast<const qvZbufferFlag&>(*attribute));
    }
}

// Masks are indexed by stack depth less one. The first push uses mask 0, fully unlocked; the
// second copies mask 0 into mask 1, so locks are inherited downwards, while a change made in mask
// 1 never reaches mask 0.
void qvRenderer::set_attribute_lock_mask() {
    const int depth = the_pipeline_context_stack->depth() - 1;
    if (depth == 0)
        the_lock_masks[0].unlock_all();
    else if (depth > 0 && depth < max_stack_depth())
        the_lock_masks[depth].become(utCOPY, the_lock_masks[depth - 1]);
    attribute_locking(1);
}

// Turning locking off leaves the masks as they are, so turning it on again brings back the locks
// of the current level.
void qvRenderer::attribute_locking(int on) {
    if (!on) {
        all_unlocked = 1;
        return;
    }
    const int depth = the_pipeline_context_stack->depth() - 1;
    if (depth >= 0 && depth < max_stack_depth())
        all_unlocked = the_lock_masks[depth].all_unlocked();
}

int qvRenderer::attribute_unlocked(qvGraphicalElementType type) const {
    const int depth = the_pipeline_context_stack->depth() - 1;
    // The depth test must precede the mask lookup, since outside any structure the index is -1.
    return all_unlocked || depth < 0 || !the_lock_masks[depth].locked(type);
}

bool qvRenderer::applies(const qvGraphicalAttribute& attribute, bool while_picking) const {
    return (while_picking || !is_pick_begun) && attribute_unlocked(attribute.type());
}

void qvRenderer::lock_attribute(qvGraphicalElementType type) {
    change_lock(type, true);
}

void qvRenderer::unlock_attribute(qvGraphicalElementType type) {
    change_lock(type, false);
}

void qvRenderer::change_lock(qvGraphicalElementType type, bool locked) {
    const int depth = the_pipeline_context_stack->depth() - 1;
    if (depth < 0)
        return;
    if (locked)
        the_lock_masks[depth].lock(type);
    else
        the_lock_masks[depth].unlock(type);
    // Without this, all_unlocked could still be 1 from before and hide the new lock.
    attribute_locking(1);
}

void qvRenderer::name_set_changed() {
    current_name_set_changed = 1;
}

qvNameSet* qvRenderer::name_set_to_edit() {
    // Names are tracked only while picking by filter, highlighting or invisibility needs them;
    // otherwise both edits below do nothing.
    if (!((is_pick_begun && !can_pick_all) || highlighting || invisibility) ||
        !the_current_name_set)
        return nullptr;
    // The first change at a level gives the level a copy of its own, which becomes current.
    the_pipeline_context_stack->set(*the_current_name_set);
    name_set_changed();
    return &the_current_name_set->name_set();
}

void qvRenderer::add_to_name_set(const qvNameSet& names) {
    // Adding a set to itself would gain nothing, so that case is left out.
    if (qvNameSet* current = name_set_to_edit(); current && current != &names)
        current->add(names);
}

void qvRenderer::remove_from_name_set(const qvNameSet& names) {
    if (qvNameSet* current = name_set_to_edit())
        current->remove(names);
}

const qvNameSet* qvRenderer::current_name_set() const {
    return the_current_name_set ? &the_current_name_set->name_set() : nullptr;
}

void qvRenderer::sync_attributes(qvSyncAttributesType type) {
    if (!is_begun)
        return;
    // Deferred attributes are installed before the driver is told to synchronise, so that they are
    // included.
    if (type == qvSYNC_SHADING || type == qvSYNC_MATERIALS)
        install_deferred_shade_attributes();
    else if (type == qvSYNC_SURFACE)
        install_deferred_surf_attributes();
    the_driver->sync_attributes(type);
}

int qvRenderer::install_deferred_line_attributes() {
    return the_pipeline_context_stack->install_deferred_line_attributes();
}

int qvRenderer::install_deferred_text_attributes() {
    return the_pipeline_context_stack->install_deferred_text_attributes();
}

int qvRenderer::install_deferred_mark_attributes() {
    return the_pipeline_context_stack->install_deferred_mark_attributes();
}

int qvRenderer::install_deferred_shade_attributes() {
    return the_pipeline_context_stack->install_deferred_shade_attributes();
}

int qvRenderer::install_deferred_surf_attributes() {
    return the_pipeline_context_stack->install_deferred_surf_attributes();
}

void qvRenderer::vis_filter(qvVisFilterOp op, unsigned mask, qvVisFilterCallback callback) {
    // Picking reads this operation during the walk: with qvVIS_FILTER_CALLBACK set, it stops
    // skipping structures by their boxes.
    the_vis_filter_op = op;
    the_vis_filter_mask = mask;
    the_vis_filter_callback = callback;
}
