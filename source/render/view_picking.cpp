/*
 * Picks structures through a view's renderer, either one hit or a list of them. Both entry points
 * first give the caller's outputs their no-hit values, then check the renderer and structure, and
 * finally run begin, the passes and end through one shared helper. A null result can therefore
 * mean no renderer, no structure or a begin that failed.
 */
#include <qvs/render/view.h>

#include <qvs/base/error.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/renderer.h>

namespace {

/// Begins a pick, runs it and ends it, unless beginning gave a code, which is then reported.
/// The view is held throughout: each pass ends by giving back camera 0, which may be all that
/// holds it.
template <class Begin, class Run>
auto picked(const qvView& view, Begin begin, Run run_and_end) -> decltype(run_and_end()) {
    view.reference();
    int code = 0;
    begin(&code);
    // Stays null when begin gave a code; the passes and the renderer's matching end call are then
    // skipped.
    decltype(run_and_end()) result = nullptr;
    if (code)
        qvSerr(code);
    else
        result = run_and_end();
    // The view may be gone after this, so only the local result is used from here on.
    view.qvBase::unreference();
    return result;
}

} // namespace

// A missing renderer is a quiet no, while a null structure is also reported as an error.
bool qvView::can_pick(const qvStructure* structure) const {
    if (!has_renderer())
        return false;
    if (!structure)
        qvSerr(qvERR_VIEW_PICK_NULL_STRUCTURE);
    return structure != nullptr;
}

qvPickPath* qvView::pick_one(qvStructure* structure, qvPickOneMethod method,
                             const gsPickAperture& aperture, qvPickStatus* status) {
    if (status)
        *status = qvNO_PICK;
    if (!can_pick(structure))
        return nullptr;
    const qvHandle<qvRenderer> renderer = the_renderer;
    return picked(
        *this, [&](int* code) { renderer->begin_pick_one(method, aperture, code); },
        [&] {
            renderer->pick_passes(*structure, aperture, true, this);
            return renderer->end_pick_one(status);
        });
}

qvPickPathList* qvView::pick_all(qvStructure* structure, qvPickAllMethod method,
                                 const gsPickAperture& aperture, int max_paths, int* count,
                                 qvPickStatus* status, qvPickMoreStatus* more) {
    // Filled in before the first early return, so callers can read them even when nothing was
    // picked.
    if (count)
        *count = 0;
    if (status)
        *status = qvNO_PICK;
    if (more)
        *more = qvNO_MORE_HITS;
    if (!can_pick(structure))
        return nullptr;
    const qvHandle<qvRenderer> renderer = the_renderer;
    return picked(
        *this, [&](int* code) { renderer->begin_pick_all(method, aperture, max_paths, code); },
        [&] {
            renderer->pick_passes(*structure, aperture, false, this);
            return renderer->end_pick_all(count, status, more);
        });
}
