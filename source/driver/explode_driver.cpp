#include <qvs/driver/explode_driver.h>

#include <qvs/driver/explode_window.h>
#include <qvs/element/line.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/structure.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

qvExplodeWindow* explode_window(qvWindow* window) {
    return window->type() == qvEXPLODE_WINDOW ? static_cast<qvExplodeWindow*>(window) : nullptr;
}

/// The page power of a polyline whose first page holds n points.
int page_power_for(int n) {
    return int(std::lround(std::log2(double(std::max(n, 1)))));
}

} // namespace

qvExplodeDriver::qvExplodeDriver(qvWindow* window)
    : qvDriver(window, qvEXPLODE_DRIVER), the_explode_window(explode_window(window)) {
    constructed();
}

qvExplodeDriver::~qvExplodeDriver() {
    drop_gathered();
    if (the_target)
        the_target->unreference();
}

void qvExplodeDriver::begin() {
    if (the_target)
        the_target->unreference();
    the_target = the_explode_window ? the_explode_window->structure() : nullptr;
    // Held for the frame, so that the window may change its target meanwhile.
    if (the_target)
        the_target->reference();
    qvDriver::begin();
}

void qvExplodeDriver::end() {
    qvDriver::end();
    drop_gathered();
    if (the_target)
        the_target->unreference();
    the_target = nullptr;
}

bool qvExplodeDriver::explodes(qvGraphicalElementType type) const {
    return the_explode_window && the_explode_window->do_explode(type);
}

void qvExplodeDriver::keep(qvGraphicalElement* element) {
    the_target->add_last(element);
}

giPoint3 qvExplodeDriver::world(const giPoint3& point) const {
    const giXform3& modelling = get_modelling();
    return modelling.identity() ? point : modelling * point;
}

void qvExplodeDriver::keep_line(const giPoint3& from, const giPoint3& to) {
    keep(new qvLine(world(from), world(to)));
}

void qvExplodeDriver::keep_polyline(std::span<const giPoint3> points) {
    const int n = int(points.size());
    auto* polyline = new (std::nothrow) qvPolyline3(gsFIXED_SIZE, n);
    if (polyline) {
        for (int i = 0; i < n; ++i)
            polyline->set_point(i, world(points[i]));
    }
    keep(polyline);
}

void qvExplodeDriver::draw_line(const qvLine& line) {
    if (explodes(qvLINE))
        return qvDriver::draw_line(line);
    if (!keeps())
        return;
    if (get_modelling().identity())
        keep(line.copy());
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
    const giXform3& modelling = get_modelling();
    if (modelling.identity())
        keep(new qvLine(from.project(), to.project()));
    else
        keep(new qvLine((modelling * from).project(), (modelling * to).project()));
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

void qvExplodeDriver::draw_lines(const csPolyline3& points) {
    if (explodes(qvPOLYLINE))
        return qvDriver::draw_lines(points);
    if (!keeps())
        return;
    // Separate segments stay separate: a polyline through them all would join them.
    for (int i = 0; i + 1 < points.num_points(); i += 2)
        keep_line(points.point(i), points.point(i + 1));
}

void qvExplodeDriver::polyline3(const qvFloatPolyline3& polyline) {
    if (explodes(qvFLOAT_POLYLINE3))
        return qvDriver::polyline3(polyline);
    if (!keeps())
        return;
    const giXform3& modelling = get_modelling();
    if (modelling.identity() || !polyline.points())
        return keep(polyline.copy());
    // The element shares its array with others, so the world points go into a copy of it.
    auto points = std::make_shared<giFloatArray3coPageArr>(*polyline.points());
    for (int i = polyline.start_index(); i < points->size(); ++i) {
        giFloatArray3& point = (*points)[i];
        const giPoint3 moved = modelling * giPoint3(point[0], point[1], point[2]);
        point = {float(moved.x), float(moved.y), float(moved.z)};
    }
    keep(new (std::nothrow) qvFloatPolyline3(std::move(points), polyline.start_index()));
}

void qvExplodeDriver::polyline3_page(qvDataPageId page, const giPoint3* points, int n) {
    if (explodes(qvPOLYLINE3))
        return qvDriver::polyline3_page(page, points, n);
    if (!keeps())
        return;
    n = std::max(n, 0);
    if (page == qvONLY_PAGE)
        return keep_polyline({points, std::size_t(n)});
    if (page == qvFIRST_PAGE) {
        drop_gathered();
        the_gathered = new (std::nothrow) qvPolyline3(page_power_for(n));
        the_gathering = true;
    }
    if (!the_gathering)
        return;
    if (the_gathered) {
        for (int i = 0; i < n; ++i)
            the_gathered->set_point(the_gathered_next + i, world(points[i]));
    }
    the_gathered_next += n;
    if (page == qvLAST_PAGE) {
        keep(the_gathered);
        the_gathered = nullptr;
        drop_gathered();
    }
}

void qvExplodeDriver::drop_gathered() {
    delete the_gathered;
    the_gathered = nullptr;
    the_gathered_next = 0;
    the_gathering = false;
}
