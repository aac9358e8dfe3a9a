/*
 * Passes the system's calls on renderers and views to the two registries of the shared state,
 * which hold plain pointers and do not own the objects. Views can be walked with an iterator or
 * with the registry's cursor. There is one cursor for all callers, so a nested cursor walk would
 * disturb the outer one.
 */
#include <qvs/system/system.h>

#include "system/shared_state.h"

namespace {

qvRegistry<qvRenderer>& renderers() {
    return qv_shared_state().renderers;
}

qvRegistry<qvView>& views() {
    return qv_shared_state().views;
}

} // namespace

void qvS::add(qvRenderer* renderer) {
    renderers().add_after_cursor(renderer);
}

void qvS::add_top(qvRenderer* renderer) {
    renderers().add_first(renderer);
}

void qvS::add_bottom(qvRenderer* renderer) {
    renderers().add_last(renderer);
}

void qvS::remove(qvRenderer* renderer) {
    renderers().remove(renderer);
}

qvS::Iterator<qvRenderer> qvS::renderer_it() {
    return Iterator<qvRenderer>(&renderers().objects());
}

void qvS::add(qvView* view) {
    // The cursor moves onto the new view: with A and B listed and the cursor on A, adding C gives
    // A, C, B with the cursor on C.
    views().add_after_cursor(view);
}

void qvS::add_top(qvView* view) {
    views().add_first(view);
}

void qvS::add_bottom(qvView* view) {
    views().add_last(view);
}

void qvS::remove(qvView* view) {
    views().remove(view);
}

qvS::Iterator<qvView> qvS::view_it() {
    return Iterator<qvView>(&views().objects());
}

int qvS::number_views() {
    return views().objects().size();
}

int qvS::find_view(qvView* view) {
    return views().index_of(view);
}

int qvS::ith_view(int index) {
    return views().move_cursor(index);
}

int qvS::next_view() {
    // After the last view this returns 0 and puts the cursor before the first, so the next call
    // starts over. Two views give 1, 1, 0, 1 from the start.
    return views().move_cursor(views().cursor() + 1);
}

qvView* qvS::read_view() {
    return views().under_cursor();
}
