#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/driver/driver.h>
#include <qvs/element/draw_quality.h>
#include <qvs/render/attribute_pipeline.h>

void qvRenderer::draw_quality(const qvDrawQuality* quality) {
    constexpr bool while_picking = true;
    if (!applies(*quality, while_picking))
        return;
    the_driver->draw_quality(quality);
    const int depth = the_pipeline_context_stack->depth() - 1;
    if (depth < 0)
        return;
    // The level records the driver's whole record, not the few settings that `quality` sets, so
    // that coming back to it undoes whatever deeper levels changed.
    qvDrawQuality& complete = draw_quality_cache(depth);
    complete.set(the_driver->draw_quality());
    the_pipeline_context_stack->set(complete);
}

qvDrawQuality& qvRenderer::draw_quality_cache(int depth) {
    qvHandle<qvDrawQuality>& entry = the_draw_quality_cache[static_cast<std::size_t>(depth)];
    if (!entry)
        entry = new qvDrawQuality;
    return *entry;
}

const gsDrawQuality& qvRenderer::draw_quality(int index) const {
    qvDriver* chosen = driver(index);
    if (!chosen && index >= 0 && index < ndrivers()) {
        qvSerr(qvERR_DRAW_QUALITY_NO_DRIVER);
        chosen = entry(0);
    }
    // Only a renderer whose every driver was wrecked gets here without one.
    static const gsDrawQuality none;
    return chosen ? chosen->draw_quality() : none;
}

void qvRenderer::set_pipeline_draw_quality(const qvDrawQuality& quality) {
    // The context holds what it takes; when it refuses, the handle lets the copy go.
    const qvHandle<qvDrawQuality> copy(static_cast<qvDrawQuality*>(quality.copy()));
    set_in_pipeline_context(copy.get());
}

const qvDrawQuality* qvRenderer::get_pipeline_draw_quality() const {
    return static_cast<const qvDrawQuality*>(pipeline_query(qvDRAW_QUALITY));
}
