// The software line pipeline: polylines in modelling coordinates reach device coordinates by one
// of two routes, and each device segment is styled and rasterised.
//
// Without depth, lines are drawn by the symmetric double-step algorithm, run from both ends toward
// the middle: Wu and Rokne, "Double-step incremental generation of lines and circles", Computer
// Vision, Graphics and Image Processing 37, 1987. With depth, by Bresenham's algorithm with a
// depth test at each pixel.

#include <qvs/driver/driver.h>

#include <qvs/driver/line_fount.h>
#include <qvs/element/line.h>
#include <qvs/element/point_list.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>
#include <qvs/shading/zbuffer.h>
#include <qvs/system/system.h>
#include <qvs/texture/image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

/// The float points that one page call widens at a time.
constexpr int float_page_size = 64;
/// How far beyond the device window a segment is kept before it is cut. The limit keeps the
/// rasteriser's integer arithmetic, which multiplies extents by 4, far from overflow.
constexpr double guard_margin = 32768.0;
constexpr double guard_limit = 1 << 24;
/// Pixels per character of the software line styles.
constexpr double software_style_scale = 5.0;
/// Styled segments no longer than this, in pixels, draw nothing.
constexpr double shortest_styled_segment = 1e-5;

/// The last point handed to `polyline3_page`, from which the next page of the same polyline goes
/// on. Shared by all drivers, as the pages of one polyline come one after another.
giPoint3 s_last_page_point;

/// |i - j|, with the sign of i - j (+1 for zero) in `sign`.
int absolute(int i, int j, int& sign) {
    sign = i - j >= 0 ? 1 : -1;
    return i >= j ? i - j : j - i;
}

qvDataPageId page_id(bool first, bool last) {
    return first && last ? qvONLY_PAGE : first ? qvFIRST_PAGE : last ? qvLAST_PAGE : qvMIDDLE_PAGE;
}

bool finite(const giPoint3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// Cuts the segment to the box, depth too; false when nothing of it is inside. A cut end lies
/// exactly on the side that cut it, so that even a segment between the largest doubles keeps its
/// place; halving the coordinates keeps their differences finite.
bool cut_to_box(giPoint3& a, giPoint3& b, const giBox2& box) {
    struct End {
        double t;
        int axis = -1;
        double value = 0;
    } enter{0}, leave{1};
    for (const int axis : {0, 1}) {
        const double p = a[axis] / 2, run = b[axis] / 2 - p;
        const double low = box.min[axis], high = box.max[axis];
        if (run == 0) {
            if (a[axis] < low || a[axis] > high)
                return false;
            continue;
        }
        const double t_low = (low / 2 - p) / run, t_high = (high / 2 - p) / run;
        const End in = run > 0 ? End{t_low, axis, low} : End{t_high, axis, high};
        const End out = run > 0 ? End{t_high, axis, high} : End{t_low, axis, low};
        // A far end whose crossing rounds to the end itself is still cut to the side.
        if (in.t >= enter.t)
            enter = in;
        if (out.t <= leave.t)
            leave = out;
    }
    if (enter.t > leave.t)
        return false;
    const auto at = [&](const End& end) {
        giPoint3 p;
        for (const int axis : {0, 1}) {
            p[axis] = axis == end.axis ? end.value
                                       : std::clamp(std::lerp(a[axis], b[axis], end.t),
                                                    box.min[axis], box.max[axis]);
        }
        p.z = std::lerp(a.z, b.z, end.t);
        return p;
    };
    const giPoint3 from = enter.axis < 0 ? a : at(enter), to = leave.axis < 0 ? b : at(leave);
    a = from;
    b = to;
    return true;
}

/// Writes the pixels of a line that runs along x after its axes were exchanged when it is steep.
class PixelWriter {
public:
    PixelWriter(qvDriver& driver, bool steep, qvLong pixel)
        : the_driver(driver), the_steep(steep), the_pixel(pixel) {}

    void operator()(int a, int b) const {
        if (the_steep)
            the_driver.write_pixels_row(b, a, &the_pixel, 1);
        else
            the_driver.write_pixels_row(a, b, &the_pixel, 1);
    }

private:
    qvDriver& the_driver;
    bool the_steep;
    qvLong the_pixel;
};

/// Up to `count` of the three pixels (x + 1, y + dy[0]), (x + 2, y + dy[1]), (x' - 1, y' - dy[2]).
void plot_remainder(const PixelWriter& plot, int count, int x, int y, int xb, int yb,
                    const std::array<int, 3>& dy) {
    if (count > 0)
        plot(x + 1, y + dy[0]);
    if (count > 1)
        plot(x + 2, y + dy[1]);
    if (count > 2)
        plot(xb - 1, yb - dy[2]);
}

} // namespace

void qvDriver::want_npc_line_clip(int on) {
    the_want_npc_line_clip_flag = on;
    set_npc_line_clip_flag();
}

void qvDriver::set_npc_line_clip_flag() {
    the_npc_line_clip_flag = the_want_npc_line_clip_flag || the_camera->perspective() ||
                             the_camera->clip_back() || the_camera->clip_front();
}

void qvDriver::polyline3(const qvFloatPolyline3& polyline) {
    polyprim3(polyline);
}

void qvDriver::polyprim3(const qvFloatPolyPrim3& primitive) {
    if (primitive.type() == qvFLOAT_POLYLINE3)
        send_float_pages(primitive, 2, &qvDriver::polyline3_page);
    else if (primitive.type() == qvFLOAT_POLYMARK3)
        send_float_pages(primitive, 1, &qvDriver::polymark3_page);
}

void qvDriver::send_float_pages(const qvFloatPolyPrim3& primitive, int least, PageFunction page) {
    const int count = primitive.num_points();
    if (count < least)
        return;
    std::array<giPoint3, float_page_size> buffer;
    for (int sent = 0; sent < count;) {
        const int n = std::min(float_page_size, count - sent);
        for (int i = 0; i < n; ++i)
            buffer[i] = primitive.point(sent + i);
        const bool first = sent == 0;
        sent += n;
        const bool last = sent == count;
        (this->*page)(page_id(first, last), buffer.data(), n);
    }
}

void qvDriver::polyline3(const qvPolyline3& polyline) {
    if (polyline.num_points() >= 2)
        send_point_pages(polyline, &qvDriver::polyline3_page);
}

void qvDriver::send_point_pages(const gsPointList3& list, PageFunction page) {
    const giPoint3coPageArr& points = *list.array();
    const int count = points.size(), page_size = points.page_size();
    for (int start = 0; start < count; start += page_size) {
        const int n = std::min(page_size, count - start);
        const bool first = start == 0, last = start + n == count;
        // The points of one page lie side by side.
        (this->*page)(page_id(first, last), &points[start], n);
    }
}

void qvDriver::polyline3_page(qvDataPageId page, const giPoint3* points, int n) {
    if (n <= 0)
        return;
    // The pages of one polyline make one polyline, so that its dash pattern runs on across them.
    std::span<const giPoint3> rest(points, std::size_t(n));
    if (page == qvFIRST_PAGE || page == qvONLY_PAGE) {
        route_polyline_start(n, points[0]);
        rest = rest.subspan(1);
    } else if (!the_polyline_xform) {
        route_polyline_start(n + 1, s_last_page_point);
    }
    for (const giPoint3& point : rest)
        route_polyline_draw_to(point);
    s_last_page_point = points[n - 1];
    if (page == qvLAST_PAGE || page == qvONLY_PAGE)
        route_polyline_end();
}

void qvDriver::polyline3(const wbxPolyline3& polyline) {
    route_points(polyline.points());
}

void qvDriver::polyline(const csPolyline3& polyline) {
    route_points(polyline.points());
}

void qvDriver::route_points(std::span<const giPoint3> points) {
    if (points.size() >= 2)
        route_polyline(int(points.size()), points.front(), points.subspan(1));
}

void qvDriver::draw_line(const qvLine& line) {
    this->line(line.get_pt1(), line.get_pt2());
}

void qvDriver::draw_lines(const csPolyline3& points) {
    for (int i = 0; i + 1 < points.num_points(); i += 2)
        line(points.point(i), points.point(i + 1));
}

void qvDriver::line(const giPoint3& from, const giPoint3& to) {
    route_polyline(2, from, {&to, 1});
}

void qvDriver::line(const giPoint4& from, const giPoint4& to) {
    const giXform3& model2npc = get_model2npc();
    giPoint4 a0, a1, b0, b1;
    int second = 0;
    if (!the_camera->clip4D(model2npc * from, model2npc * to, &a0, &a1, &second, &b0, &b1))
        return;
    line_npc(a0, a1);
    if (second)
        line_npc(b0, b1);
}

void qvDriver::route_polyline(int n, const giPoint3& first, std::span<const giPoint3> rest) {
    route_polyline_start(n, first);
    for (const giPoint3& point : rest)
        route_polyline_draw_to(point);
    route_polyline_end();
}

void qvDriver::route_polyline_start(int n, const giPoint3& first) {
    if (the_npc_line_clip_flag)
        npc_polyline_start(n, first);
    else
        model_polyline_start(n, first);
}

void qvDriver::route_polyline_draw_to(const giPoint3& point) {
    if (the_npc_line_clip_flag)
        npc_polyline_draw_to(point);
    else
        model_polyline_draw_to(point);
}

void qvDriver::route_polyline_end() {
    if (the_npc_line_clip_flag)
        npc_polyline_end();
    else
        model_polyline_end();
}

void qvDriver::npc_polyline_start(int n, const giPoint3& point) {
    polyline_start(n);
    the_polyline_xform = &get_model2npc();
    the_npc_polyline_point = *the_polyline_xform * giPoint4(point);
}

void qvDriver::npc_polyline_draw_to(const giPoint3& point) {
    const giPoint4 next = *the_polyline_xform * giPoint4(point);
    giPoint4 a, b;
    if (the_camera->clip4D(the_npc_polyline_point, next, 1, a, b))
        line_npc(a, b);
    the_npc_polyline_point = next;
}

void qvDriver::npc_polyline_end() {
    the_polyline_xform = nullptr;
    polyline_end();
}

void qvDriver::model_polyline_start(int n, const giPoint3& point) {
    polyline_start(n);
    the_polyline_xform = &get_model2dc();
    the_dc_polyline_point = (*the_polyline_xform * giPoint4(point)).xyz();
}

void qvDriver::model_polyline_draw_to(const giPoint3& point) {
    giPoint3 next = (*the_polyline_xform * giPoint4(point)).xyz();
    line_dc(the_dc_polyline_point, next);
    the_dc_polyline_point = next;
}

void qvDriver::model_polyline_end() {
    npc_polyline_end();
}

void qvDriver::line_npc(giPoint4& from, giPoint4& to) {
    const giXform3& m = the_camera->qxform(qvNPC2DC);
    const auto to_dc = [&](const giPoint4& p) {
        const double f = p.w == 0 ? 1e20 : 1 / p.w;
        return giPoint3((p.x * m(0, 0) + p.w * m(0, 3)) * f, (p.y * m(1, 1) + p.w * m(1, 3)) * f,
                        p.z * m(2, 2) * f);
    };
    giPoint3 a = to_dc(from), b = to_dc(to);
    line_dc(a, b);
}

int qvDriver::cut_to_guard_box(giPoint3& from, giPoint3& to) const {
    if (!finite(from) || !finite(to))
        return 0;
    const auto guard = [&](int limit, double margin) {
        return std::clamp(limit + margin, -guard_limit, guard_limit);
    };
    const giBox2 guard_box(
        guard(dc_window_int[0], -guard_margin), guard(dc_window_int[1], -guard_margin),
        guard(dc_window_int[2], guard_margin), guard(dc_window_int[3], guard_margin));
    return cut_to_box(from, to, guard_box);
}

void qvDriver::line_dc(giPoint3& from, giPoint3& to) {
    giPoint3 a = from, b = to;
    if (!cut_to_guard_box(a, b))
        return;

    const bool with_depth = zbuffer_enabled();
    const auto draw = [&](const giPoint3& s, const giPoint3& e) {
        if (with_depth)
            line_dc_3d(ut_saturate(s.x), ut_saturate(s.y), s.z, ut_saturate(e.x), ut_saturate(e.y),
                       e.z);
        else
            line_dc_2d(ut_saturate(s.x), ut_saturate(s.y), ut_saturate(e.x), ut_saturate(e.y));
    };
    gsLineFount* const fount = qvS::software_line_fount();
    if (fount)
        fount->scale_factor(software_style_scale);
    if (the_line_style == qvSOLID_LINE || !fount)
        return draw(a, b);

    const double length = a.xy().distance(b.xy());
    if (with_depth && !(length > shortest_styled_segment))
        return;
    fount->draw_between(a.xy(), b.xy(), the_line_style);
    giPoint2 s, e;
    while (fount->next_visible_segment(&s, &e)) {
        // The fount hands out no pieces of a segment shorter than the length tested above.
        const double ts = s.distance(a.xy()) / length, te = e.distance(a.xy()) / length;
        draw(s.xyz(std::lerp(a.z, b.z, ts)), e.xyz(std::lerp(a.z, b.z, te)));
    }
}

qvLong qvDriver::line_pixel() const {
    double rgb[3];
    the_line_colour.rgb(rgb);
    return gsVellImageCoder::rgb_to_pixel(qvPixelWord(gsVellImageCoder::alpha_0()), rgb);
}

void qvDriver::line_dc_2d(int x1, int y1, int x2, int y2) {
    int sx = 1, sy = 1;
    int dx = absolute(x2, x1, sx), dy = absolute(y2, y1, sy);
    const int step = sx == sy ? 1 : -1;
    const bool steep = dy > dx;
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        std::swap(dx, dy);
    }
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const PixelWriter plot(*this, steep, line_pixel());
    // The forward end (x, y) and the backward end (xb, yb) move toward each other.
    int x = x1, y = y1, xb = x2, yb = y2;
    plot(x, y);
    if (dx == 0)
        return;
    plot(xb, yb);
    const int pairs = (dx - 1) / 4, remainder = (dx - 1) % 4;
    const int s = step;

    // Each step writes two pixels from each end, in the pattern that the decision variable picks:
    // the offsets in y of the two forward pixels, mirrored for the two backward ones.
    const auto advance = [&](int dy1, int dy2) {
        plot(x + 1, y + dy1);
        plot(x + 2, y + dy2);
        plot(xb - 1, yb - dy1);
        plot(xb - 2, yb - dy2);
        x += 2;
        y += dy2;
        xb -= 2;
        yb -= dy2;
    };
    if (4 * dy - 2 * dx < 0) {
        const int c = 2 * dy;
        int d = 4 * dy - dx;
        for (int i = 0; i < pairs; ++i) {
            if (d < 0) {
                advance(0, 0);
                d += 4 * dy;
            } else {
                advance(d < c ? 0 : s, s);
                d += 4 * dy - 2 * dx;
            }
        }
        if (d < 0)
            plot_remainder(plot, remainder, x, y, xb, yb, {0, 0, 0});
        else if (d < c)
            plot_remainder(plot, remainder, x, y, xb, yb, {0, s, 0});
        else
            plot_remainder(plot, remainder, x, y, xb, yb, {s, s, s});
    } else {
        const int c = 2 * (dy - dx);
        int d = 4 * (dy - dx) + dx;
        for (int i = 0; i < pairs; ++i) {
            if (d > 0) {
                advance(s, 2 * s);
                d += 4 * (dy - dx);
            } else {
                advance(d < c ? 0 : s, s);
                d += 4 * dy - 2 * dx;
            }
        }
        if (d > 0)
            plot_remainder(plot, remainder, x, y, xb, yb, {s, 2 * s, s});
        else if (d < c)
            plot_remainder(plot, remainder, x, y, xb, yb, {0, s, 0});
        else
            plot_remainder(plot, remainder, x, y, xb, yb, {s, s, d > c ? s : 0});
    }
}

qvLong qvDriver::stored_depth(int x, int y) const {
    if (!using_hardware_zbuffer_flag)
        return the_software_zbuffer->read(x, y);
    qvLong depth = 0;
    read_zbuffer_row(x, x, y, &depth);
    return depth;
}

void qvDriver::line_dc_3d(int x1, int y1, double z1, int x2, int y2, double z2) {
    const qvLong pixel = line_pixel();
    int sx = 1, sy = 1;
    const int ax = 2 * absolute(x2, x1, sx), ay = 2 * absolute(y2, y1, sy);
    const int steps = std::max(ax, ay) / 2;
    // Depths stay in doubles along the line; only each pixel's depth is brought into the range
    // of the z-buffer, so that depths beyond the front or back planes cannot overflow it.
    const double zmin = the_zmin, zmax = the_zmax;
    const auto test_and_write = [&](int x, int y, int i) {
        const double z = steps == 0 ? z1 : std::lerp(z1, z2, double(i) / steps);
        const qvLong depth = ut_saturate<qvLong>(std::clamp(zbuffer_depth(z), zmin, zmax));
        if (depth < stored_depth(x, y))
            write_pixels_row(x, y, &pixel, 1);
    };
    // Steps along the major axis, x when it runs further than y, and now and then along the other.
    int x = x1, y = y1;
    const bool x_major = ax > ay;
    int& major = x_major ? x : y;
    int& minor = x_major ? y : x;
    const int major_end = x_major ? x2 : y2;
    const int major_step = x_major ? sx : sy, minor_step = x_major ? sy : sx;
    const int a_major = x_major ? ax : ay, a_minor = x_major ? ay : ax;
    int e = a_minor - (a_major >> 1);
    for (int i = 0;; ++i) {
        test_and_write(x, y, i);
        if (major == major_end)
            break;
        if (e >= 0) {
            minor += minor_step;
            e -= a_major;
        }
        major += major_step;
        e += a_minor;
    }
}
