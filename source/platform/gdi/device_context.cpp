#include <qvs/platform/gdi/device_context.h>

#include "device_context_impl.h"
#include "fail.h"

#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int largest_side = 32767;

/// The centre of a device pixel, where strokes run so that a line of width 1 covers the pixels
/// it passes through.
constexpr double pixel_centre = 0.5;

/// Moves an end of a line along the line, towards its neighbour by a positive distance.
void slide(gdVec& end, const gdVec& neighbour, double distance) {
    const double length = std::hypot(neighbour.x - end.x, neighbour.y - end.y);
    if (length <= 0)
        return;
    end.x += distance * (neighbour.x - end.x) / length;
    end.y += distance * (neighbour.y - end.y) / length;
}

double angle_of(gdVec from_centre, double rx, double ry) {
    return std::atan2(from_centre.y / ry, from_centre.x / rx);
}

/// The length of the ellipse of semi-axes rx and ry about the origin from angle a1 to a2, by
/// chords short enough that they fall short of it by far less than a pixel.
double ellipse_arc_length(double rx, double ry, double a1, double a2) {
    constexpr int most_chords = 1 << 16;
    const double turn = std::abs(a2 - a1);
    const int chords =
        std::clamp(ut_saturate(std::ceil(turn * std::max(rx, ry) / 0.25)), 1, most_chords);
    double length = 0;
    gdVec last{rx * std::cos(a1), ry * std::sin(a1)};
    for (int n = 1; n <= chords; ++n) {
        const double angle = a1 + (a2 - a1) * n / chords;
        const gdVec next{rx * std::cos(angle), ry * std::sin(angle)};
        length += std::hypot(next.x - last.x, next.y - last.y);
        last = next;
    }
    return length;
}

// Cairo holds device coordinates in 24.8 fixed point, about 8.4 million units either way, and
// loses what lies beyond. Shapes are cut to a square of `reach` about the origin, far outside
// any surface, and pens and dashes are kept to `widest`, so that a stroke's outline stays within
// cairo's range while everything cut away lies farther from the surface than half a pen.
constexpr double reach = gd_reach;
constexpr double widest = 1 << 21;

bool finite(gdVec p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// The point at t on the segment from a to b. Halved, the difference of two finite values cannot
/// overflow.
gdVec along_segment(gdVec a, gdVec b, double t) {
    return {2 * (a.x / 2 + t * (b.x / 2 - a.x / 2)), 2 * (a.y / 2 + t * (b.y / 2 - a.y / 2))};
}

/// The parameters t0 <= t1 that bound the part of the segment from a to b within the square of
/// `reach` about the origin, or false when no part of it is (Liang and Barsky's clipping).
bool clip_segment(gdVec a, gdVec b, double& t0, double& t1) {
    if (!finite(a) || !finite(b))
        return false;
    t0 = 0;
    t1 = 1;
    const double half = reach / 2;
    const double dx = b.x / 2 - a.x / 2, dy = b.y / 2 - a.y / 2;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x / 2 + half, half - a.x / 2, a.y / 2 + half, half - a.y / 2};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

/// Starts a subpath at `at`, which a line entering cairo's range along `direction` reaches
/// `phase` into its dash pattern: cairo starts every subpath at the pattern's start, so the
/// subpath first runs that far outside the range's square, where nothing can be seen, back and
/// forth along the line. A leg reaches no further out than `widest`, which keeps the path within
/// cairo's range.
void lead_in(cairo_t* cr, gdVec at, gdVec direction, double phase) {
    const double length = std::hypot(direction.x, direction.y);
    if (!(phase > 0) || !(length > 0)) {
        cairo_move_to(cr, at.x, at.y);
        return;
    }
    const gdVec out{-direction.x / length, -direction.y / length};
    const auto point = [&](double distance) {
        return gdVec{at.x + out.x * distance, at.y + out.y * distance};
    };
    // Out to the far end of the first leg, then to and fro between it and the range.
    const int legs = static_cast<int>(std::ceil(phase / widest));
    const double leg = phase / legs;
    const gdVec first = point(legs % 2 ? leg : 0.0);
    cairo_move_to(cr, first.x, first.y);
    for (int n = legs - 1; n >= 0; --n) {
        const gdVec next = point(n % 2 ? leg : 0.0);
        cairo_line_to(cr, next.x, next.y);
    }
}

/// Adds the segments between the points in turn to cairo's path, cut to cairo's range: a part
/// cut away breaks the line in two. With a dash pattern of `period`, each part starts where the
/// whole line would have had the pattern there.
void trace_clipped(cairo_t* cr, std::span<const gdVec> points, double period) {
    bool joined = false;
    double travelled = 0;
    for (std::size_t n = 1; n < points.size(); ++n) {
        const gdVec a = points[n - 1], b = points[n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double t0 = 0, t1 = 1;
        if (!clip_segment(a, b, t0, t1)) {
            joined = false;
            travelled += length;
            continue;
        }
        const gdVec from = along_segment(a, b, t0);
        const gdVec to = along_segment(a, b, t1);
        if (!joined) {
            const double phase = period > 0 ? std::fmod(travelled + t0 * length, period) : 0;
            lead_in(cr, from, {b.x - a.x, b.y - a.y}, std::isfinite(phase) ? phase : 0);
        }
        cairo_line_to(cr, to.x, to.y);
        joined = t1 >= 1;
        travelled += length;
    }
}

/// The polygon cut to the square of `reach` about the origin (Sutherland and Hodgman's
/// clipping, against one side after another). The cut adds edges only along the square's
/// sides, which lie far from any surface.
std::vector<gdVec> clip_polygon(std::vector<gdVec> polygon) {
    const auto inside = [](gdVec p, int side) {
        const double v = side < 2 ? p.x : p.y;
        return side % 2 == 0 ? v >= -reach : v <= reach;
    };
    const auto crossing = [](gdVec a, gdVec b, int side) {
        const double bound = side % 2 == 0 ? -reach : reach;
        const double va = side < 2 ? a.x : a.y, vb = side < 2 ? b.x : b.y;
        gdVec at = along_segment(a, b, (bound / 2 - va / 2) / (vb / 2 - va / 2));
        (side < 2 ? at.x : at.y) = bound;
        return at;
    };
    std::vector<gdVec> cut;
    for (int side = 0; side < 4 && !polygon.empty(); ++side) {
        cut.clear();
        for (std::size_t n = 0; n < polygon.size(); ++n) {
            const gdVec a = polygon[n == 0 ? polygon.size() - 1 : n - 1], b = polygon[n];
            if (inside(b, side)) {
                if (!inside(a, side))
                    cut.push_back(crossing(a, b, side));
                cut.push_back(b);
            } else if (inside(a, side)) {
                cut.push_back(crossing(a, b, side));
            }
        }
        std::swap(polygon, cut);
    }
    return polygon;
}

} // namespace

std::vector<gdVec> gd_cut_to_reach(std::vector<gdVec> polygon) {
    return clip_polygon(std::move(polygon));
}

gdDeviceContext::Impl::~Impl() {
    if (cr)
        cairo_destroy(cr);
    if (surface)
        cairo_surface_destroy(surface);
}

double gdDeviceContext::Impl::unit_scale() const {
    switch (state.map_mode) {
    case gdMAP_LOMETRIC:
        return pixels_per_mm * 0.1;
    case gdMAP_HIMETRIC:
        return pixels_per_mm * 0.01;
    case gdMAP_LOENGLISH:
        return pixels_per_mm * 0.254;
    case gdMAP_HIENGLISH:
        return pixels_per_mm * 0.0254;
    case gdMAP_TWIPS:
        return pixels_per_mm * 25.4 / 1440;
    default:
        return 1;
    }
}

bool gdDeviceContext::Impl::y_up() const {
    return state.map_mode >= gdMAP_LOMETRIC && state.map_mode <= gdMAP_TWIPS;
}

gdVec gdDeviceContext::Impl::device(double x, double y) const {
    const double scale = unit_scale();
    return {x * scale + state.origin.x, (y_up() ? -y : y) * scale + state.origin.y};
}

void gdDeviceContext::Impl::prepare() {
    cairo_new_path(cr);
    if (clip_applied)
        return;
    cairo_reset_clip(cr);
    if (state.clip) {
        for (const auto& polygon : state.clip->polygons()) {
            std::vector<gdVec> corners;
            for (const gdPoint& point : polygon)
                corners.push_back({double(point.x), double(point.y)});
            cairo_new_sub_path(cr);
            for (const gdVec& at : clip_polygon(std::move(corners)))
                cairo_line_to(cr, at.x, at.y);
            cairo_close_path(cr);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
    }
    clip_applied = true;
}

void gdDeviceContext::Impl::set_colour(gdColour colour) {
    cairo_set_source_rgb(cr, gd_red(colour) / 255.0, gd_green(colour) / 255.0,
                         gd_blue(colour) / 255.0);
}

void gdDeviceContext::Impl::settle() {
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
        return;
    gd_fail(gdNOT_DRAWN);
    cairo_destroy(cr);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    clip_applied = false;
}

double gdDeviceContext::Impl::dash_period() const {
    const double scale = unit_scale();
    double period = 0;
    for (const std::uint32_t dash : state.pen.dashes())
        period += std::min(dash * scale, widest);
    return period >= 1 ? period : 0;
}

void gdDeviceContext::Impl::stroke_or_collect(double dash_phase) {
    if (path_state == PathState::OPEN) {
        std::unique_ptr<cairo_path_t, gdPathDeleter> figure(cairo_copy_path(cr));
        if (figure->status == CAIRO_STATUS_SUCCESS)
            figures.push_back(std::move(figure));
        cairo_new_path(cr);
        settle();
        return;
    }
    const double scale = unit_scale();
    const gdPen& pen = state.pen;
    double dashes[gdPen::max_dashes];
    for (std::size_t n = 0; n < pen.dashes().size(); ++n)
        dashes[n] = std::min(pen.dashes()[n] * scale, widest);
    const double period = dash_period();
    const double offset = period > 0 ? std::fmod(dash_phase, period) : 0;
    // A pattern shorter than a pixel could not be seen, only slow the stroke down.
    cairo_set_dash(cr, dashes, period > 0 ? static_cast<int>(pen.dashes().size()) : 0,
                   std::isfinite(offset) && offset > 0 ? offset : 0);
    cairo_set_line_width(cr, std::min(std::max(1.0, pen.width() * scale), widest));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(pen.colour());
    cairo_stroke(cr);
    settle();
}

std::unique_ptr<gdDeviceContext> gdDeviceContext::create(int width, int height,
                                                         gdTechnology technology,
                                                         double pixels_per_mm,
                                                         gdPoint physical_offset) {
    if (width < 1 || height < 1 || width > largest_side || height > largest_side ||
        !(pixels_per_mm > 0) || !std::isfinite(pixels_per_mm)) {
        gd_fail(gdBAD_ARGUMENT);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    impl->cr = cairo_create(impl->surface);
    if (cairo_status(impl->cr) != CAIRO_STATUS_SUCCESS) {
        gd_fail(gdNO_MEMORY);
        return nullptr;
    }
    impl->width = width;
    impl->height = height;
    impl->technology = technology;
    impl->pixels_per_mm = pixels_per_mm;
    impl->physical_offset = physical_offset;
    cairo_set_antialias(impl->cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(impl->cr, 1, 1, 1);
    cairo_paint(impl->cr);
    return std::unique_ptr<gdDeviceContext>(new gdDeviceContext(std::move(impl)));
}

gdDeviceContext::gdDeviceContext(std::unique_ptr<Impl> impl) : the_impl(std::move(impl)) {}

gdDeviceContext::~gdDeviceContext() = default;

int gdDeviceContext::width() const {
    return the_impl->width;
}
int gdDeviceContext::height() const {
    return the_impl->height;
}
gdTechnology gdDeviceContext::technology() const {
    return the_impl->technology;
}
double gdDeviceContext::pixels_per_mm() const {
    return the_impl->pixels_per_mm;
}
gdPoint gdDeviceContext::physical_offset() const {
    return the_impl->physical_offset;
}

gdColour gdDeviceContext::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= the_impl->width || y >= the_impl->height)
        return gdINVALID_COLOUR;
    cairo_surface_flush(the_impl->surface);
    const unsigned char* row =
        cairo_image_surface_get_data(the_impl->surface) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(the_impl->surface);
    std::uint32_t word;
    std::copy_n(row + 4 * static_cast<std::ptrdiff_t>(x), sizeof word,
                reinterpret_cast<unsigned char*>(&word));
    return gd_rgb(word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF);
}

int gdDeviceContext::save() {
    the_impl->saved.push_back(the_impl->state);
    return static_cast<int>(the_impl->saved.size());
}

bool gdDeviceContext::restore() {
    if (the_impl->saved.empty()) {
        gd_fail(gdNOTHING_SAVED);
        return false;
    }
    if (the_impl->state.clip != the_impl->saved.back().clip)
        the_impl->clip_applied = false;
    the_impl->state = std::move(the_impl->saved.back());
    the_impl->saved.pop_back();
    return true;
}

bool gdDeviceContext::map_mode(int mode) {
    if (mode < gdMAP_TEXT || mode > gdMAP_ANISOTROPIC) {
        gd_fail(gdBAD_ARGUMENT);
        return false;
    }
    the_impl->state.map_mode = mode;
    return true;
}

int gdDeviceContext::map_mode() const {
    return the_impl->state.map_mode;
}

bool gdDeviceContext::graphics_mode(int mode) {
    if (mode != gdGRAPHICS_COMPATIBLE && mode != gdGRAPHICS_ADVANCED) {
        gd_fail(gdBAD_ARGUMENT);
        return false;
    }
    the_impl->state.graphics_mode = mode;
    return true;
}

int gdDeviceContext::graphics_mode() const {
    return the_impl->state.graphics_mode;
}

gdPoint gdDeviceContext::viewport_origin() const {
    return the_impl->state.origin;
}

void gdDeviceContext::offset_viewport_origin(int dx, int dy) {
    the_impl->state.origin.x += dx;
    the_impl->state.origin.y += dy;
}

void gdDeviceContext::to_device(std::span<gdPoint> points) const {
    for (gdPoint& point : points) {
        const gdVec mapped = the_impl->device(point.x, point.y);
        point = {ut_saturate(std::round(mapped.x)), ut_saturate(std::round(mapped.y))};
    }
}

void gdDeviceContext::clip(const gdRegion& region) {
    the_impl->state.clip = std::make_shared<const gdRegion>(region);
    the_impl->clip_applied = false;
}

void gdDeviceContext::remove_clip() {
    if (the_impl->state.clip)
        the_impl->clip_applied = false;
    the_impl->state.clip = nullptr;
}

void gdDeviceContext::select_pen(const gdPen& pen) {
    the_impl->state.pen = pen;
}

const gdPen& gdDeviceContext::pen() const {
    return the_impl->state.pen;
}

std::shared_ptr<const gdFont> gdDeviceContext::select_font(std::shared_ptr<const gdFont> font) {
    return std::exchange(the_impl->state.font, std::move(font));
}

void gdDeviceContext::move_to(int x, int y) {
    the_impl->state.position = {x, y};
}

void gdDeviceContext::line_to(int x, int y) {
    const gdPoint points[] = {the_impl->state.position, {x, y}};
    polyline(points);
    the_impl->state.position = {x, y};
}

void gdDeviceContext::polyline(std::span<const gdPoint> points, double dash_phase) {
    if (points.size() < 2)
        return;
    Impl& impl = *the_impl;
    impl.prepare();
    std::vector<gdVec>& at = impl.scratch;
    at.clear();
    for (const gdPoint& point : points) {
        const gdVec mapped = impl.device(point.x, point.y);
        at.push_back({mapped.x + pixel_centre, mapped.y + pixel_centre});
    }
    // Drawn from the outer edge of its first pixel to the inner edge of its last, a line sets
    // its first pixel and leaves its last to the line that follows.
    slide(at[0], at[1], -pixel_centre);
    slide(at[at.size() - 1], at[at.size() - 2], pixel_centre);
    trace_clipped(impl.cr, at, impl.dash_period());
    impl.stroke_or_collect(dash_phase * impl.unit_scale());
}

double gdDeviceContext::arc(const gdRect& box, gdPoint start, gdPoint end, double dash_phase) {
    Impl& impl = *the_impl;
    const gdVec corner1 = impl.device(box.left, box.top);
    gdVec corner2 = impl.device(box.right, box.bottom);
    // The compatible mode keeps the figure off the box's right and bottom edges.
    if (impl.state.graphics_mode == gdGRAPHICS_COMPATIBLE) {
        corner2.x += corner2.x > corner1.x ? -1 : 1;
        corner2.y += corner2.y > corner1.y ? -1 : 1;
    }
    const gdVec centre{(corner1.x + corner2.x) / 2, (corner1.y + corner2.y) / 2};
    const double rx = std::abs(corner2.x - corner1.x) / 2;
    const double ry = std::abs(corner2.y - corner1.y) / 2;
    // An ellipse too thin for cairo to invert its scaling is not drawn, rather than leaving
    // cairo refusing everything after it.
    if (!(rx * ry >= DBL_MIN) || !std::isfinite(rx) || !std::isfinite(ry) || !finite(centre))
        return 0;
    const gdVec from = impl.device(start.x, start.y);
    const gdVec to = impl.device(end.x, end.y);
    const double a1 = angle_of({from.x - centre.x, from.y - centre.y}, rx, ry);
    double a2 = angle_of({to.x - centre.x, to.y - centre.y}, rx, ry);
    if (!std::isfinite(a1) || !std::isfinite(a2))
        return 0;
    // Device y grows downwards, so the arc that looks counterclockwise runs to smaller angles.
    if (a2 >= a1)
        a2 -= 2 * std::numbers::pi;
    impl.prepare();
    const double length = ellipse_arc_length(rx, ry, a1, a2);
    if (std::max(std::abs(centre.x), std::abs(centre.y)) + std::max(rx, ry) > reach) {
        // Beyond cairo's range the arc goes as a polyline, chords within a quarter of a pixel
        // of it, cut as lines are.
        constexpr int most_chords = 1 << 16;
        const double step = 2 * std::sqrt(0.5 / std::max(rx, ry));
        const int chords = std::clamp(ut_saturate(std::ceil((a1 - a2) / step)), 1, most_chords);
        std::vector<gdVec>& at = impl.scratch;
        at.clear();
        for (int n = 0; n <= chords; ++n) {
            const double angle = a1 + (a2 - a1) * n / chords;
            at.push_back({centre.x + pixel_centre + rx * std::cos(angle),
                          centre.y + pixel_centre + ry * std::sin(angle)});
        }
        cairo_new_sub_path(impl.cr);
        trace_clipped(impl.cr, at, impl.dash_period());
        impl.stroke_or_collect(dash_phase * impl.unit_scale());
        return length / impl.unit_scale();
    }
    cairo_save(impl.cr);
    cairo_translate(impl.cr, centre.x + pixel_centre, centre.y + pixel_centre);
    cairo_scale(impl.cr, rx, ry);
    cairo_new_sub_path(impl.cr);
    cairo_arc_negative(impl.cr, 0, 0, 1, a1, a2);
    cairo_restore(impl.cr);
    impl.stroke_or_collect(dash_phase * impl.unit_scale());
    return length / impl.unit_scale();
}

void gdDeviceContext::begin_path() {
    the_impl->figures.clear();
    the_impl->path_state = Impl::PathState::OPEN;
}

bool gdDeviceContext::end_path() {
    if (the_impl->path_state != Impl::PathState::OPEN) {
        gd_fail(gdNO_PATH);
        return false;
    }
    the_impl->path_state = Impl::PathState::CLOSED;
    return true;
}

bool gdDeviceContext::stroke_path() {
    Impl& impl = *the_impl;
    if (impl.path_state != Impl::PathState::CLOSED) {
        gd_fail(gdNO_PATH);
        return false;
    }
    impl.prepare();
    for (const auto& figure : impl.figures)
        cairo_append_path(impl.cr, figure.get());
    impl.path_state = Impl::PathState::NONE;
    impl.stroke_or_collect();
    impl.figures.clear();
    return true;
}

void gdDeviceContext::fill_rect(const gdRect& rect, gdColour colour) {
    fill_region(gdRegion::rectangle(rect), colour);
}

void gdDeviceContext::fill_region(const gdRegion& region, gdColour colour) {
    Impl& impl = *the_impl;
    impl.prepare();
    for (const auto& polygon : region.polygons()) {
        std::vector<gdVec> corners;
        for (const gdPoint& point : polygon)
            corners.push_back(impl.device(point.x, point.y));
        if (!std::ranges::all_of(corners, [](gdVec p) { return finite(p); }))
            continue;
        corners = clip_polygon(std::move(corners));
        if (corners.size() < 3)
            continue;
        cairo_new_sub_path(impl.cr);
        for (const gdVec& at : corners)
            cairo_line_to(impl.cr, at.x, at.y);
        cairo_close_path(impl.cr);
    }
    cairo_set_fill_rule(impl.cr, CAIRO_FILL_RULE_EVEN_ODD);
    impl.set_colour(colour);
    cairo_fill(impl.cr);
    impl.settle();
}

void gdDeviceContext::transfer(const gdBitmap& bitmap, int x, int y) {
    Impl& impl = *the_impl;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width(), bitmap.height());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < bitmap.height(); ++row) {
        const auto bytes = bitmap.row(row);
        auto* words =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int column = 0; column < bitmap.width(); ++column) {
            const std::uint8_t* bgr = &bytes[3 * static_cast<std::size_t>(column)];
            words[column] = std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
        }
    }
    cairo_surface_mark_dirty(image);
    const gdVec at = impl.device(x, y);
    const double left = std::round(at.x), top = std::round(at.y);
    // Only a bitmap that reaches the surface is copied: cairo could not place one far from it.
    if (!(left < impl.width && top < impl.height && left + bitmap.width() > 0 &&
          top + bitmap.height() > 0)) {
        cairo_surface_destroy(image);
        return;
    }
    impl.prepare();
    cairo_set_source_surface(impl.cr, image, left, top);
    cairo_rectangle(impl.cr, left, top, bitmap.width(), bitmap.height());
    cairo_fill(impl.cr);
    cairo_surface_destroy(image);
    impl.settle();
}

bool gdDeviceContext::text_align(int flags) {
    const int horizontal = flags & gdALIGN_CENTRE;
    const int vertical = flags & gdALIGN_BASELINE;
    if ((flags & ~(gdALIGN_CENTRE | gdALIGN_BASELINE)) != 0 || horizontal == 4 || vertical == 16) {
        gd_fail(gdBAD_ARGUMENT);
        return false;
    }
    the_impl->state.text_align = flags;
    return true;
}

int gdDeviceContext::text_align() const {
    return the_impl->state.text_align;
}

bool gdDeviceContext::text_colour(gdColour colour) {
    if (colour >> 24 != 0) {
        gd_fail(gdBAD_ARGUMENT);
        return false;
    }
    the_impl->state.text_colour = colour;
    return true;
}

gdColour gdDeviceContext::text_colour() const {
    return the_impl->state.text_colour;
}

void gdDeviceContext::transparent_background(bool transparent) {
    the_impl->state.transparent = transparent;
}
