// Pens, segments and the polyline batch of the GDI driver.

#include <qvs/driver/gdi/gdi_driver.h>

#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>

#include <array>
#include <cmath>

namespace {

/// The dashes and gaps of a line style in millimetres, `unit` millimetres to a unit of the
/// pattern; the dotted style is not scaled. No entries for a solid line.
std::span<const double> dash_pattern_mm(qvLineStyleType style, double unit,
                                        std::array<double, 4>& entries) {
    switch (style) {
    case qvDOTTED_LINE:
        entries = {0.2, 1.0};
        return {entries.data(), 2};
    case qvDASH_DOT_LINE:
        entries = {4 * unit, 2 * unit, 0.5 * unit, 2 * unit};
        return {entries.data(), 4};
    case qvSHORT_DASH_LINE:
        entries = {2 * unit, 2 * unit};
        return {entries.data(), 2};
    case qvLONG_DASH_LINE:
        entries = {8 * unit, 2 * unit};
        return {entries.data(), 2};
    case qvCENTRE_LINE:
        entries = {20 * unit, 2 * unit, 0.5 * unit, 2 * unit};
        return {entries.data(), 4};
    default:
        return {};
    }
}

bool same_components(const gsColour& a, const gsColour& b, double tolerance) {
    return std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance &&
           std::abs(a.blue() - b.blue()) < tolerance;
}

} // namespace

void qvGDIDriver::line_style(qvLineStyleType style) {
    if (style == the_line_style)
        return;
    the_line_style = style;
    the_pen_dirty = 1;
}

void qvGDIDriver::line_colour(const gsColour& colour) {
    // Index colours equal by index alone; the pen follows a table entry whose colour changed too.
    if (the_line_colour.equal(colour, 1e-5) && same_components(the_line_colour, colour, 1e-5))
        return;
    the_line_colour = colour;
    the_pen_dirty = 1;
}

void qvGDIDriver::line_width(double width) {
    const int whole = ut_saturate(width);
    if (ut_saturate(the_line_width) == whole)
        return;
    the_line_width = whole;
    the_pen_dirty = 1;
}

void qvGDIDriver::set_pen() {
    // Patterns are measured against a length of 24.5 mm, as they always have been.
    const double unit = the_window_arguments.line_style_length_mm() / 24.5;
    std::array<double, 4> pattern_mm{};
    std::array<std::uint32_t, 4> dashes{};
    const std::span<const double> pattern = dash_pattern_mm(the_line_style, unit, pattern_mm);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        dashes[i] =
            static_cast<std::uint32_t>(std::max(1, ut_saturate(pattern[i] * the_pixels_per_mm)));
    const int truncated = ut_saturate(the_line_width);
    const int width = truncated > 0 ? truncated : 1;

    std::optional<gdPen> pen =
        gdPen::create(width, foreground(the_line_colour), {dashes.data(), pattern.size()});
    if (!pen) {
        // The pen in use stays selected and held, so that nothing is lost.
        report(__LINE__);
    } else {
        the_dc->select_pen(*pen);
        the_current_pen = std::move(pen);
    }
    the_pen_dirty = 0;
}

void qvGDIDriver::line_dc(giPoint3& from, giPoint3& to) {
    // What lies far off the device is cut away first, as device coordinates hold only so much;
    // a segment that stays near keeps its ends.
    giPoint3 a = from, b = to;
    // A dash pattern runs from where the segment, or the batch's chain of them, really starts:
    // before the view clipped it, when the pipeline says, and before the guard box cut it.
    const giPoint2 start = the_unclipped ? (*the_unclipped)[0] : from.xy();
    const giPoint2 end = the_unclipped ? (*the_unclipped)[1] : to.xy();
    the_unclipped.reset();
    const double travelled = the_batching ? follow_chain(start, end) : 0;
    if (!cut_to_guard_box(a, b))
        return;
    const double phase = travelled + start.distance(a.xy());
    const gdPoint p{ut_saturate(a.x), invert_y(ut_saturate(a.y))};
    const gdPoint q{ut_saturate(b.x), invert_y(ut_saturate(b.y))};
    if (!the_batching) {
        if (the_pen_dirty)
            set_pen();
        const gdPoint ends[] = {p, q};
        the_dc->polyline(ends, phase);
        the_dc->move_to(q.x, q.y);
        return;
    }
    std::vector<gdPoint>& points = s_batch.points;
    // Clipping can leave gaps in a polyline; an outline is filled whole, but lines start a new
    // run rather than bridge the gap.
    if (points.empty() || (s_batch.parts.empty() && !(points.back() == p))) {
        s_batch.runs.push_back(points.size());
        s_batch.phases.push_back(phase);
        points.push_back(p);
    }
    points.push_back(q);
}

void qvGDIDriver::npc_polyline_draw_to(const giPoint3& point) {
    const giXform3& npc2dc = the_camera->qxform(qvNPC2DC);
    const auto on_device = [&](const giPoint4& npc, giPoint2& at) {
        const giPoint4 dc = npc2dc * npc;
        at = giPoint2(dc.x / dc.w, dc.y / dc.w);
        return dc.w > 0 && std::isfinite(at.x) && std::isfinite(at.y);
    };
    std::array<giPoint2, 2> ends;
    if (on_device(the_npc_polyline_point, ends[0]) &&
        on_device(*the_polyline_xform * giPoint4(point), ends[1]))
        the_unclipped = ends;
    qvDriver::npc_polyline_draw_to(point);
    // A segment that the view left out still runs its length of the pattern.
    if (the_unclipped && the_batching)
        follow_chain(ends[0], ends[1]);
    the_unclipped.reset();
}

double qvGDIDriver::follow_chain(const giPoint2& start, const giPoint2& end) {
    if (!(start.x == s_batch.end_x && start.y == s_batch.end_y))
        s_batch.travelled = 0;
    const double travelled = s_batch.travelled;
    s_batch.travelled += start.distance(end);
    s_batch.end_x = end.x;
    s_batch.end_y = end.y;
    return travelled;
}

void qvGDIDriver::polyline_start(int n) {
    the_batching = 1;
    s_batch.points.clear();
    s_batch.runs.clear();
    s_batch.phases.clear();
    s_batch.travelled = 0;
    s_batch.end_x = s_batch.end_y = NAN;
    s_batch.points.reserve(static_cast<std::size_t>(std::max(n, 0)));
}

gdRegion qvGDIDriver::filled_region() const {
    const std::vector<gdPoint>& points = s_batch.points;
    const int count = static_cast<int>(points.size());
    gdRegion region;
    int first = 0;
    for (const int last_index : s_batch.parts) {
        // Parts reach no further than the points that clipping left.
        const int last = std::min(last_index, count - 1);
        if (last < first)
            break;
        region.combine_xor(
            gdRegion::polygon({points.data() + first, static_cast<std::size_t>(last - first + 1)}));
        first = last + 1;
    }
    return region;
}

void qvGDIDriver::polyline_end() {
    std::vector<gdPoint>& points = s_batch.points;
    if (!points.empty()) {
        if (the_pen_dirty)
            set_pen();
        if (s_batch.parts.empty()) {
            for (std::size_t r = 0; r < s_batch.runs.size(); ++r) {
                const std::size_t start = s_batch.runs[r];
                const std::size_t end =
                    r + 1 < s_batch.runs.size() ? s_batch.runs[r + 1] : points.size();
                the_dc->polyline({points.data() + start, end - start}, s_batch.phases[r]);
            }
        } else {
            the_dc->fill_region(filled_region(), foreground(the_line_colour));
        }
    }
    the_batching = 0;
    points.clear();
    s_batch.runs.clear();
    s_batch.phases.clear();
}

template <class Outline>
void qvGDIDriver::fill_outline(const Outline& outline, const intcoDynArr& parts) {
    s_batch.parts.assign(parts.begin(), parts.end());
    if constexpr (std::is_same_v<Outline, wbxPolyline3>)
        polyline3(outline);
    else
        polyline(outline);
    s_batch.parts.clear();
}

void qvGDIDriver::filled_polyline3(const wbxPolyline3& outline, const intcoDynArr& parts) {
    fill_outline(outline, parts);
}

void qvGDIDriver::filled_polyline(const csPolyline3& outline, const intcoDynArr& parts) {
    fill_outline(outline, parts);
}
