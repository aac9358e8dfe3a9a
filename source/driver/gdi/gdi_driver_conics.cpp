// Circular arcs of the GDI driver as device arcs, and the conics it leaves to software.

#include <qvs/driver/gdi/gdi_driver.h>

#include <qvs/base/handle.h>
#include <qvs/element/conic_curve.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>
#include <qvs/tblock/draw_conic_curve.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

/// A tenth of the largest 32-bit integer: the device arcs take no larger radius or centre.
constexpr double largest_arc_coordinate = 214748364.7;

/// One half of a circular arc in device coordinates.
struct DeviceHalf {
    giPoint3 start, middle, end, centre;
    double radius = 0;
};

DeviceHalf device_half(const qvConicCurve& half, const giPoint3& centre, const giXform3& to_dc) {
    const auto dc = [&](const giPoint3& p) { return (to_dc * giPoint4(p)).xyz(); };
    DeviceHalf out{dc(half.start()), dc(half.middle()), dc(half.end()), dc(centre)};
    out.radius = out.centre.distance(out.start);
    return out;
}

/// How much the distances in device x and y from each half's centre to its start, middle and end
/// differ: a circle stays within a unit, one that unequal scaling has made an ellipse does not.
double spread_of_radii(const DeviceHalf& a, const DeviceHalf& b) {
    double least = HUGE_VAL, most = -HUGE_VAL;
    for (const DeviceHalf* half : {&a, &b})
        for (const giPoint3* p : {&half->start, &half->middle, &half->end}) {
            const double r = std::hypot(p->x - half->centre.x, p->y - half->centre.y);
            least = std::min(least, r);
            most = std::max(most, r);
        }
    return most - least;
}

} // namespace

qvGDIArcReason qvGDIDriver::arc_reason() {
    return std::exchange(s_arc_reason, qvGDI_ARC_NONE);
}

void qvGDIDriver::conic_curve_in_software(const qvConicCurve& conic, qvGDIArcReason reason) {
    s_arc_reason = reason;
    conic_curve_soft(conic);
}

void qvGDIDriver::conic_curve_hard(const qvConicCurve& conic) {
    s_arc_reason = qvGDI_ARC_DRAWN;
    qvConicCurve *first_part = nullptr, *second_part = nullptr;
    conic.split(&first_part, &second_part);
    const qvHandle<qvConicCurve> first(first_part), second(second_part);
    if (!first || !second)
        return conic_curve_in_software(conic, qvGDI_ARC_NOT_SPLIT);
    if (the_camera->perspective())
        return conic_curve_in_software(conic, qvGDI_ARC_PERSPECTIVE);

    giPoint3 centre1, centre2;
    double radius1 = 0, radius2 = 0;
    first->centre_and_radius(centre1, radius1);
    second->centre_and_radius(centre2, radius2);

    const giXform3& to_view = get_model2view();
    const auto view = [&](const giPoint3& p) { return (to_view * giPoint4(p)).xyz(); };
    const giPoint3 s = view(first->start()), e = view(first->end()), c = view(centre1);
    const double facing = cross(s - e, s - c).spread(giVector3(0, 0, 1));
    if (!(std::abs(facing) < 1e-5 || std::abs(facing - 2) < 1e-5))
        return conic_curve_in_software(conic, qvGDI_ARC_NOT_FACING);

    const giXform3& to_dc = get_model2dc();
    DeviceHalf half[2] = {device_half(*first, centre1, to_dc),
                          device_half(*second, centre2, to_dc)};
    if (spread_of_radii(half[0], half[1]) > 1)
        return conic_curve_in_software(conic, qvGDI_ARC_NOT_FACING);
    if (half[0].radius > largest_arc_coordinate)
        return conic_curve_in_software(conic, qvGDI_ARC_RADIUS);
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(half[0].centre[axis]) > largest_arc_coordinate)
            return conic_curve_in_software(conic, qvGDI_ARC_CENTRE);

    gdRect square[2];
    for (int i = 0; i < 2; ++i) {
        const double cx = half[i].centre.x, r = half[i].radius;
        const int cy = invert_y(ut_saturate(half[i].centre.y));
        square[i] = {ut_saturate(cx - r), ut_saturate(cy - r), ut_saturate(cx + r),
                     ut_saturate(cy + r)};
    }
    if (square[0].right - square[0].left < 2 || square[0].bottom - square[0].top < 2)
        return conic_curve_in_software(conic, qvGDI_ARC_SMALL);

    // Device arcs run counterclockwise; one that turns the other way is drawn from its end.
    const double angle = (half[0].centre - half[0].start)
                             .apparent_angle(half[0].centre - half[0].middle, giVector3(0, 0, 1))
                             .degrees();
    const bool reversed = angle > 180;
    if (reversed)
        for (DeviceHalf& h : half)
            std::swap(h.start, h.end);
    if (std::abs(angle) < 2 || std::abs(360 - angle) < 2)
        return conic_curve_in_software(conic, qvGDI_ARC_ANGLE);

    const auto device_point = [&](const giPoint3& p) {
        return gdPoint{ut_saturate(p.x), invert_y(ut_saturate(p.y))};
    };
    const gdPoint s1 = device_point(half[0].start), e1 = device_point(half[0].end);
    if (std::hypot(double(s1.x) - e1.x, double(s1.y) - e1.y) < 5)
        return conic_curve_in_software(conic, qvGDI_ARC_SHORT);

    if (the_pen_dirty)
        set_pen();
    // A path would stroke each arc from the start of the pattern, so the arcs are stroked one
    // after the other, the second taking the pattern on from where the first left it. Drawn from
    // its end, the curve begins with its second half.
    const int first_drawn = reversed ? 1 : 0;
    const auto draw_half = [&](int i, double dash_phase) {
        return the_dc->arc(square[i], device_point(half[i].start), device_point(half[i].end),
                           dash_phase);
    };
    draw_half(1 - first_drawn, draw_half(first_drawn, 0));
}
