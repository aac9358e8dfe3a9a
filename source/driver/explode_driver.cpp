/*
 * Stores what is drawn as elements in a target structure, with the modelling transform already
 * applied to their points. A draw call whose type the window explodes goes to the base driver
 * instead, whose simpler calls may come back here. The target is fetched and referenced in `begin`
 * and released in `end`, and elements are added to it only through `keep`. Polylines and polymarks
 * that arrive in pages build up in a gatherer over several calls and are kept at their last page.
 */
#include <qvs/driver/explode_driver.h>

#include <qvs/base/handle.h>
#include <qvs/driver/explode_window.h>
#include <qvs/element/line.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/structure.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include "driver/made.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

qvExplodeWindow* explode_window(qvWindow* window) {
    // The cast rests on the window's type tag. Any other window gives null, and then nothing
    // explodes and `begin` finds no target.
    return window->type() == qvEXPLODE_WINDOW ? static_cast<qvExplodeWindow*>(window) : nullptr;
}

/// The page power of a polyline whose first page holds n points.
int page_power_for(int n) {
    // Rounds to the nearest power, not upwards: 100 points give log2 6.64 and so 7, but 90 give
    // 6.49 and so 6, though 64 is less than 90. The lower bound of 1 keeps the logarithm finite
    // for an empty page.
    return int(std::lround(std::log2(double(std::max(n, 1)))));
}

/// Runs `fill`, and says whether there was memory for what it stored.
template <class Fill>
bool filled(const Fill& fill) {
    try {
        fill();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void drop_element(qvGraphicalElement* element) {
    // The handle's going out of scope is what disposes of the element, so the caller must not use
    // it afterwards.
    const qvHandle<qvGraphicalElement> discarded(element);
}

} // namespace

// Unlike the other kinds, this one is left unconstructed: its draw quality and its choice of
// routines come with its first frame, since `begin` makes both afresh.
qvExplodeDriver::qvExplodeDriver(qvWindow* window)
    : qvDriver(window, qvEXPLODE_DRIVER), the_explode_window(explode_window(window)) {}

qvExplodeDriver::~qvExplodeDriver() {
    // Covers a driver destroyed within a frame, when `end` has not yet dropped the pages or
    // released the target.
    drop_gathered();
    if (the_target)
        the_target->unreference();
}

void qvExplodeDriver::begin() {
    // A target is still held here if the last frame had no `end`.
    if (the_target)
        the_target->unreference();
    the_target = the_explode_window ? the_explode_window->structure() : nullptr;
    // Held for the frame, so that the window may change its target meanwhile.
    if (the_target)
        the_target->reference();
    qvDriver::begin();
}

void qvExplodeDriver::end() {
    // The base class ends first, while the target is still there for anything it draws in doing
    // so. Pages still waiting for their last one are then dropped, not kept.
    qvDriver::end();
    drop_gathered();
    if (the_target)
        the_target->unreference();
    // Cleared so that the next `begin` or the destructor does not release it a second time.
    the_target = nullptr;
}

bool qvExplodeDriver::explodes(qvGraphicalElementType type) const {
    return the_explode_window && the_explode_window->do_explode(type);
}

// Takes over the element, whether it is stored or discarded. The target is used unchecked, so
// callers test `keeps()` first.
void qvExplodeDriver::keep(qvGraphicalElement* element) {
    // An element that could not be made is left out, rather than kept as a null element.
    if (!element)
        return;
    try {
        the_target->add_last(element);
    } catch (const std::bad_alloc&) {
        const qvHandle<qvGraphicalElement> discarded(element);
    }
}

giPoint3 qvExplodeDriver::world(const giPoint3& point) const {
    const giXform3& modelling = get_modelling();
    return modelling.identity() ? point : modelling * point;
}

void qvExplodeDriver::keep_line(const giPoint3& from, const giPoint3& to) {
    keep(made<qvLine>(world(from), world(to)));
}

template <class List>
void qvExplodeDriver::keep_points(std::span<const giPoint3> points) {
    const int n = int(points.size());
    // A null list skips the filling and goes on to `keep`, which ignores it; a list only partly
    // filled is dropped instead.
    auto* list = made<List>(gsFIXED_SIZE, n);
    if (list && !filled([&] {
            for (int i = 0; i < n; ++i)
                list->set_point(i, world(points[i]));
        }))
        return drop_element(list);
    keep(list);
}

void qvExplodeDriver::keep_polyline(std::span<const giPoint3> points) {
    keep_points<qvPolyline3>(points);
}

void qvExplodeDriver::draw_line(const qvLine& line) {
    if (explodes(qvLINE))
        return qvDriver::draw_line(line);
    if (!keeps())
        return;
    if (get_modelling().identity())
        keep(copied(line));
    else
        keep_line(line.get_pt1(), line.get_pt2());
}

void qvExplodeDriver::line(const giPoint3& from, const giPoint3& to) {
    if (explodes(qvLINE))
        return qvDriver::line(from, to);
    if (keeps())
        keep_line(from, to);
}

void qvExplodeDriver::line(const giPoint4& from, const giPoint4& to) {
    if (explodes(qvLINE))
        return qvDriver::line(from, to);
    if (!keeps())
        return;
    // The transform is applied to the homogeneous point and the division by w comes last. A
    // perspective transform can bring a point with w 0 to a finite place, which dividing first
    // would lose.
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        keep(made<qvLine>(from.project(), to.project()));
    else
        keep(made<qvLine>((modelling * from).project(), (modelling * to).project()));
}

void qvExplodeDriver::polyline(const csPolyline3& polyline) {
    if (explodes(qvPOLYLINE))
        return qvDriver::polyline(polyline);
    if (keeps())
        keep_polyline(polyline.points());
}

void qvExplodeDriver::polyline3(const wbxPolyline3& polyline) {
    if (explodes(qvPOLYLINE))
        return qvDriver::polyline3(polyline);
    if (keeps())
        keep_polyline(polyline.points());
}

// Takes the points in pairs and leaves out an odd one at the end: five points give the segments
// 0-1 and 2-3. The type tested is the polyline, although lines are what is kept.
void qvExplodeDriver::draw_lines(const csPolyline3& points) {
    if (explodes(qvPOLYLINE))
        return qvDriver::draw_lines(points);
    if (!keeps())
        return;
    // Separate segments stay separate: a polyline through them all would join them.
    for (int i = 0; i + 1 < points.num_points(); i += 2)
        keep_line(points.point(i), points.point(i + 1));
}

template <class Float>
void qvExplodeDriver::keep_float(const Float& primitive) {
    const giXform3& modelling = get_modelling();
    if (modelling.identity() || !primitive.points())
        return keep(copied(primitive));
    // The element shares its array with others, so the world points go into a copy of it.
    std::shared_ptr<giFloatArray3coPageArr> points;
    try {
        points = std::make_shared<giFloatArray3coPageArr>(*primitive.points());
    } catch (const std::bad_alloc&) {
        return;
    }
    // Points before the start index are left unmoved, as the new element begins at the same index:
    // with start 3 and 10 points, 3 to 9 move.
    for (int i = primitive.start_index(); i < points->size(); ++i) {
        giFloatArray3& point = (*points)[i];
        const giPoint3 moved = modelling * giPoint3(point[0], point[1], point[2]);
        point = {float(moved.x), float(moved.y), float(moved.z)};
    }
    keep(made<Float>(std::move(points), primitive.start_index()));
}

void qvExplodeDriver::polyline3(const qvFloatPolyline3& polyline) {
    if (explodes(qvFLOAT_POLYLINE3))
        return qvDriver::polyline3(polyline);
    if (keeps())
        keep_float(polyline);
}

void qvExplodeDriver::polymark3(const qvFloatPolymark3& polymark) {
    if (explodes(qvFLOAT_POLYMARK3))
        return qvDriver::polymark3(polymark);
    if (keeps())
        keep_float(polymark);
}

void qvExplodeDriver::text2d(const qvText2D& text) {
    if (explodes(qvTEXT2D))
        return qvDriver::text2d(text);
    if (!keeps())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(copied(text));
    // Flat text becomes 3D text in the plane z = 0, its axes carried along so that it turns and
    // scales with the model. Under a scaling by 2, text at (3, 4) lands at (6, 8, 0) with axes (2,
    // 0, 0) and (0, 2, 0).
    const giPoint2& at = text.text_point();
    keep(made<qvText>(modelling * giPoint3(at.x, at.y, 0), modelling * giVector3(1, 0, 0),
                      modelling * giVector3(0, 1, 0), text.length(), text.text()));
}

void qvExplodeDriver::text3d(const qvText& text) {
    if (explodes(qvTEXT))
        return qvDriver::text3d(text);
    if (!keeps())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        return keep(copied(text));
    keep(made<qvText>(modelling * text.text_point(), modelling * text.vector_one(),
                      modelling * text.vector_two(), text.length(), text.text()));
}

void qvExplodeDriver::annotation_text3d(const qvAnnotationText& text) {
    if (explodes(qvANNOTATION_TEXT))
        return qvDriver::annotation_text3d(text);
    if (!keeps())
        return;
    // A copy keeps the offset and the text, markup and all.
    auto* kept = made<qvAnnotationText>(text);
    if (kept)
        kept->reference_point(world(text.reference_point()));
    keep(kept);
}

void qvExplodeDriver::markers3d(const qvMarkers& markers) {
    if (explodes(qvMARKERS))
        return qvDriver::markers3d(markers);
    if (!keeps())
        return;
    auto* kept = made<qvMarkers>(markers);
    // Under the identity the copy is already right. Otherwise its points are overwritten from the
    // original's, and a copy only partly moved is dropped.
    if (kept && !get_modelling().identity() && !filled([&] {
            for (int i = 0; i < kept->num_points(); ++i)
                kept->set_point(i, world(markers.point(i)));
        }))
        return drop_element(kept);
    keep(kept);
}

// Polylines and polymarks have separate gatherers, so pages of one kind may come between those of
// the other.
void qvExplodeDriver::polyline3_page(qvDataPageId page, const giPoint3* points, int n) {
    if (explodes(qvPOLYLINE3))
        return qvDriver::polyline3_page(page, points, n);
    if (keeps())
        gather_page<qvPolyline3>(the_polyline_pages, page, points, n);
}

void qvExplodeDriver::polymark3_page(qvDataPageId page, const giPoint3* points, int n) {
    if (explodes(qvPOLYMARK3))
        return qvDriver::polymark3_page(page, points, n);
    if (keeps())
        gather_page<qvPolymark3>(the_polymark_pages, page, points, n);
}

namespace {

void drop(auto& gatherer) {
    // The gatherer owns its element until the last page, so it is deleted here; null is harmless.
    // The reset also ends the gathering.
    delete gatherer.element;
    gatherer = {};
}

} // namespace

// Adds one page to the element being gathered, `next` being the index of its first point. Pages of
// 100 and 50 points fill 0 to 99 and then 100 to 149.
template <class List>
void qvExplodeDriver::gather_page(Gatherer& gatherer, qvDataPageId page, const giPoint3* points,
                                  int n) {
    n = std::max(n, 0);
    // A single page is complete in itself and leaves any gathering under way untouched.
    if (page == qvONLY_PAGE)
        return keep_points<List>({points, std::size_t(n)});
    if (page == qvFIRST_PAGE) {
        // An earlier element that never got its last page is discarded.
        drop(gatherer);
        auto* list = made<List>(page_power_for(n));
        gatherer.element = list;
        gatherer.points = list;
        gatherer.gathering = true;
    }
    // Skips pages that follow no first page, including the rest of an element dropped for want of
    // memory.
    if (!gatherer.gathering)
        return;
    if (gatherer.points && !filled([&] {
            for (int i = 0; i < n; ++i)
                gatherer.points->set_point(gatherer.next + i, world(points[i]));
        })) {
        // Short of memory for the points, the element is dropped and the rest of its pages too.
        drop(gatherer);
        return;
    }
    gatherer.next += n;
    if (page == qvLAST_PAGE) {
        keep(gatherer.element);
        // Reset without deleting, because `keep` has taken the element over.
        gatherer = {};
    }
}

void qvExplodeDriver::drop_gathered() {
    drop(the_polyline_pages);
    drop(the_polymark_pages);
}
