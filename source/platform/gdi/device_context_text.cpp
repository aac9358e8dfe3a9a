/*
 * Turns font glyphs into outlines, one-bit bitmaps, metrics and drawn text for a device context. A
 * glyph request first has `Impl::glyph` load the shape into the shared `shape` buffer and build
 * the map from font units to device units, y up; the outline and bitmap calls then measure that
 * shape, so both report the same metrics. Text drawing builds its own map, walks a pen along the
 * baseline and gathers the glyphs in one cairo path, filled once at the end. The buffer is
 * overwritten by the next glyph loaded, so a result must be taken from it before that. Curves are
 * converted on the way: cubics to quadratics for outlines and bounds, quadratics to cubics for
 * cairo.
 */
#include <qvs/platform/gdi/device_context.h>

#include "device_context_impl.h"
#include "fail.h"

#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// 900 tenths are 90 degrees: 900 * pi / 1800 = pi / 2.
double radians(int tenths_of_degree) {
    return tenths_of_degree * std::numbers::pi / 1800;
}

// Counterclockwise for a positive angle where y grows upwards, as it does in the glyph maps;
// callers flip y only when they place the points.
gdLinear rotation(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, -s, s, c};
}

gdVec mid(gdVec a, gdVec b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
gdVec lerp(gdVec a, gdVec b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

/// The smallest box around a glyph's curves (not their control points), in device units.
struct Bounds {
    // Inside out at first, so that the first point added becomes both the minimum and the maximum.
    double xmin = HUGE_VAL, ymin = HUGE_VAL, xmax = -HUGE_VAL, ymax = -HUGE_VAL;

    void add(gdVec p) {
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    // True only until a point is added: a single point gives equal sides, which do not count as
    // empty.
    bool empty() const { return xmin > xmax; }

    // The extremes of a quadratic lie at its ends or where a coordinate's derivative is 0.
    void add_conic(gdVec p0, gdVec c, gdVec p1) {
        // Each axis has its own extreme, so two parameters are tried. With x going 0, 2, 0 the
        // extreme is at t = (0 - 2) / (0 - 4 + 0) = 0.5, where x is 1, although the control point
        // reaches 2.
        for (const double t : {axis_extreme(p0.x, c.x, p1.x), axis_extreme(p0.y, c.y, p1.y)})
            if (t > 0 && t < 1)
                add(lerp(lerp(p0, c, t), lerp(c, p1, t), t));
        // Only the far end is added here: the caller must have added `p0` already, as the start of
        // the contour or the end of the segment before.
        add(p1);
    }
    // When the denominator is 0 the coordinate changes evenly and has no turning point; -1 falls
    // outside the open range 0 to 1, so the caller skips it.
    static double axis_extreme(double a, double b, double c) {
        const double denominator = a - 2 * b + c;
        return denominator == 0 ? -1 : (a - b) / denominator;
    }
};

/// Splits a cubic into quadratics close enough to it that no pixel of a rasterised glyph
/// changes: the error falls with the cube of their number. Each quadratic shares the ends and
/// the end tangents' meeting point of its piece of the cubic, approximately.
template <class Emit>
void cubic_as_conics(gdVec p0, gdVec c1, gdVec c2, gdVec p3, double tolerance, Emit emit) {
    // This difference is zero when the cubic is really a raised quadratic, and one piece then
    // reproduces it.
    const double dx = p3.x - 3 * c2.x + 3 * c1.x - p0.x, dy = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
    const double error = std::sqrt(3.0) / 36 * std::hypot(dx, dy);
    // Cutting into n pieces divides the error by n cubed, hence the cube root: an error of 0.5
    // against a tolerance of 0.25 gives 1.26, so 2 pieces. The lower bound covers an error of 0;
    // at the upper bound of 16 the tolerance may be exceeded.
    const int pieces = std::clamp(ut_saturate(std::ceil(std::cbrt(error / tolerance))), 1, 16);
    // The point of the cubic at `t`, by repeated interpolation between its control points.
    auto point = [&](double t) {
        const gdVec a = lerp(p0, c1, t), b = lerp(c1, c2, t), c = lerp(c2, p3, t);
        return lerp(lerp(a, b, t), lerp(b, c, t), t);
    };
    auto derivative = [&](double t) {
        const double u = 1 - t;
        auto axis = [&](double a, double b, double c, double d) {
            return 3 * (u * u * (b - a) + 2 * u * t * (c - b) + t * t * (d - c));
        };
        return gdVec{axis(p0.x, c1.x, c2.x, p3.x), axis(p0.y, c1.y, c2.y, p3.y)};
    };
    gdVec start = p0;
    for (int n = 1; n <= pieces; ++n) {
        const double t0 = (n - 1.0) / pieces, t1 = static_cast<double>(n) / pieces;
        // The last piece ends on `p3` itself rather than on a computed point, so rounding opens no
        // gap before the next segment and exact comparisons with the contour's start still work.
        const gdVec end = n == pieces ? p3 : point(t1);
        // The piece as a cubic of its own, then the quadratic nearest to it.
        const double third = (t1 - t0) / 3;
        // A cubic's inner control points lie a third of the end derivatives away from its ends,
        // scaled by the length of the parameter interval; this gives the piece without splitting
        // the curve.
        const gdVec d0 = derivative(t0), d1 = derivative(t1);
        const gdVec q1{start.x + third * d0.x, start.y + third * d0.y};
        const gdVec q2{end.x - third * d1.x, end.y - third * d1.y};
        // The inverse of raising a quadratic, averaged over both ends. With ends at 0 and inner
        // points at 2, the control point is (3 * 4 - 0 - 0) / 4 = 3.
        emit(gdVec{(3 * (q1.x + q2.x) - start.x - end.x) / 4,
                   (3 * (q1.y + q2.y) - start.y - end.y) / 4},
             end);
        start = end;
    }
}

// Points are mapped before the curves are measured, since the box of a turned glyph is not the
// turned box of the glyph. The tolerance of 1/64 is therefore in device units, unlike the one
// `outline_of` uses.
Bounds bounds_of(const gdGlyphShape& shape, const gdLinear& map) {
    Bounds box;
    for (const gdGlyphContour& contour : shape.contours) {
        gdVec current = map(contour.start);
        box.add(current);
        for (const gdGlyphSegment& segment : contour.segments) {
            if (segment.kind == gdGlyphSegment::LINE)
                box.add(map(segment.p[0]));
            else if (segment.kind == gdGlyphSegment::CONIC)
                box.add_conic(current, map(segment.p[0]), map(segment.p[1]));
            else
                cubic_as_conics(
                    current, map(segment.p[0]), map(segment.p[1]), map(segment.p[2]), 1.0 / 64,
                    [&](gdVec c, gdVec e) { box.add_conic(current, c, e), current = e; });
            // Lines and conics leave `current` where it was, and the next curve needs it as its
            // first point.
            current = map(segment.end());
        }
    }
    return box;
}

gdGlyphMetrics metrics_of(const Bounds& box, gdVec advance) {
    gdGlyphMetrics metrics;
    metrics.cell_inc_x = ut_saturate(std::round(advance.x));
    metrics.cell_inc_y = ut_saturate(std::round(advance.y));
    // A glyph without contours, such as a space, still has an advance but keeps the default box
    // and origin.
    if (box.empty())
        return metrics;
    // The pixels whose centres a shape can hold; a bitmap sets no others.
    // The sides are taken in double, so that two far edges give a saturated size, not a wrapped
    // one.
    auto edge = [](double v) { return std::floor(v + 0.5); };
    // A box from 0.6 to 5.2 gives left 1 and right 5, thus the four pixels 1 to 4: the centre of
    // pixel 0, at 0.5, lies outside, and so does that of pixel 5, at 5.5.
    const double left = edge(box.xmin), right = edge(box.xmax);
    const double bottom = edge(box.ymin), top = edge(box.ymax);
    // A shape thinner than a pixel may round to no width or height; at least 1 is kept, so a
    // bitmap of this size can still be created.
    metrics.black_box_x = std::max(1, ut_saturate(right - left));
    metrics.black_box_y = std::max(1, ut_saturate(top - bottom));
    // The upper left corner of the box, with y up, which is why it takes `top`.
    metrics.origin = {ut_saturate(left), ut_saturate(top)};
    return metrics;
}

/// Calls `line(end)` for each line of the contour and `cubic(c1, c2, end)` for each curve, a
/// conic raised to a cubic, in font units.
template <class Line, class Cubic>
void walk(const gdGlyphContour& contour, Line line, Cubic cubic) {
    // Conics and cubics do not store their first point, so it is carried over from the segment
    // before.
    gdVec current = contour.start;
    for (const gdGlyphSegment& segment : contour.segments) {
        if (segment.kind == gdGlyphSegment::LINE) {
            line(segment.p[0]);
        } else if (segment.kind == gdGlyphSegment::CONIC) {
            // Both inner points lie two thirds of the way from an end to the conic's control
            // point: ends at 0 and control at 3 give 2 and 2.
            cubic(lerp(current, segment.p[0], 2.0 / 3), lerp(segment.p[1], segment.p[0], 2.0 / 3),
                  segment.p[1]);
        } else {
            cubic(segment.p[0], segment.p[1], segment.p[2]);
        }
        current = segment.end();
    }
}

/// Adds a glyph's contour to cairo's path; `place` takes a device point, y up, to cairo's.
template <class Place>
void trace(cairo_t* cr, const gdGlyphContour& contour, const gdLinear& map, Place place) {
    const gdVec start = place(map(contour.start));
    cairo_move_to(cr, start.x, start.y);
    walk(
        contour,
        [&](gdVec p) {
            const gdVec at = place(map(p));
            cairo_line_to(cr, at.x, at.y);
        },
        [&](gdVec c1, gdVec c2, gdVec end) {
            const gdVec a = place(map(c1)), b = place(map(c2)), e = place(map(end));
            cairo_curve_to(cr, a.x, a.y, b.x, b.y, e.x, e.y);
        });
    cairo_close_path(cr);
}

bool within_reach(gdVec p) {
    return std::abs(p.x) <= gd_reach && std::abs(p.y) <= gd_reach;
}

/// Adds the cubic from a to d to the polygon, as lines no farther than a tenth of a unit from it
/// within cairo's range. A piece whose control points all lie beyond one side of the range is
/// its chord: what lies between them is cut away anyway.
void flatten(std::vector<gdVec>& polygon, gdVec a, gdVec b, gdVec c, gdVec d, int depth = 0) {
    // Negating a coordinate lets the same test serve the left and lower sides of the square.
    const auto beyond = [&](auto coordinate, double bound) {
        return (coordinate(a) > bound && coordinate(b) > bound && coordinate(c) > bound &&
                coordinate(d) > bound);
    };
    const auto x = [](gdVec p) { return p.x; };
    const auto y = [](gdVec p) { return p.y; };
    const auto minus_x = [](gdVec p) { return -p.x; };
    const auto minus_y = [](gdVec p) { return -p.y; };
    // The distance from the line through `a` and `d`. When these coincide there is no line, and
    // the distance from the point itself is used, so that a loop is not mistaken for a flat piece.
    const auto off_chord = [&](gdVec p) {
        const double dx = d.x - a.x, dy = d.y - a.y, length = std::hypot(dx, dy);
        if (length == 0)
            return std::hypot(p.x - a.x, p.y - a.y);
        return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
    };
    const bool outside = beyond(x, gd_reach) || beyond(y, gd_reach) || beyond(minus_x, gd_reach) ||
                         beyond(minus_y, gd_reach);
    // A curve lies within the hull of its control points, so their distances bound its own. The
    // depth limit ends the recursion even where the distances never get small enough. Only `d` is
    // added, because `a` is already the polygon's last point.
    if (depth >= 48 || outside || std::max(off_chord(b), off_chord(c)) <= 0.1) {
        polygon.push_back(d);
        return;
    }
    // Halves the cubic by midpoints; both halves share `middle`, and the first is handled first so
    // that the points come in order along the curve.
    const gdVec ab = mid(a, b), bc = mid(b, c), cd = mid(c, d);
    const gdVec abc = mid(ab, bc), bcd = mid(bc, cd), middle = mid(abc, bcd);
    flatten(polygon, a, ab, abc, middle, depth + 1);
    flatten(polygon, middle, bcd, cd, d, depth + 1);
}

/// Adds a glyph's contours to cairo's path; `place` takes a device point, y up, to cairo's. A
/// contour that reaches beyond cairo's range goes as a polygon cut to it.
template <class Place>
void trace_within_reach(cairo_t* cr, const gdGlyphShape& shape, const gdLinear& map, Place place) {
    const auto placed = [&](gdVec p) { return place(map(p)); };
    // Each contour is judged on its own, but all go into the same path, so that the fill rule
    // still sees a hole together with the contour around it.
    for (const gdGlyphContour& contour : shape.contours) {
        // The curves lie within their control points.
        bool within = within_reach(placed(contour.start));
        // `kind` serves as the number of points in the segment: one for a line, two for a conic,
        // three for a cubic. The values of the enumerators must keep to that.
        for (const gdGlyphSegment& segment : contour.segments)
            for (int k = 0; k < segment.kind; ++k)
                within = within && within_reach(placed(segment.p[k]));
        if (within) {
            trace(cr, contour, map, place);
            continue;
        }
        std::vector<gdVec> polygon{placed(contour.start)};
        walk(
            contour, [&](gdVec p) { polygon.push_back(placed(p)); },
            [&](gdVec c1, gdVec c2, gdVec end) {
                // `flatten` takes the start by value, which matters here: a reference to the
                // polygon's last point would dangle once the polygon grows.
                flatten(polygon, polygon.back(), placed(c1), placed(c2), placed(end));
            });
        const std::vector<gdVec> cut = gd_cut_to_reach(std::move(polygon));
        // Fewer than three points enclose no area, and an empty result has no first point to move
        // to.
        if (cut.size() < 3)
            continue;
        cairo_move_to(cr, cut[0].x, cut[0].y);
        for (std::size_t n = 1; n < cut.size(); ++n)
            cairo_line_to(cr, cut[n].x, cut[n].y);
        cairo_close_path(cr);
    }
}

// Sixteen bits of fraction: 1.5 becomes 98304. Values beyond about 32768 either way saturate
// instead of wrapping.
gdFixedPoint fixed(gdVec p) {
    return {ut_saturate<std::int32_t>(std::round(p.x * 65536)),
            ut_saturate<std::int32_t>(std::round(p.y * 65536))};
}

// Swaps the halves of the byte, then pairs of bits, then neighbouring bits: 0x13 becomes 0x31,
// 0xC4 and finally 0xC8.
unsigned char reversed(unsigned char bits) {
    bits = static_cast<unsigned char>((bits & 0xF0) >> 4 | (bits & 0x0F) << 4);
    bits = static_cast<unsigned char>((bits & 0xCC) >> 2 | (bits & 0x33) << 2);
    return static_cast<unsigned char>((bits & 0xAA) >> 1 | (bits & 0x55) << 1);
}

/// Whether a point lies where FreeType put the on-curve point between two control points: it
/// halves their sum in whole font units.
bool implied(gdVec point, gdVec c1, gdVec c2) {
    // Between control points at 3 and 6 the middle is 4.5, and a stored 4 or 5 both pass. The half
    // unit only makes sense in font units, so points must be compared before they are mapped.
    const gdVec middle = mid(c1, c2);
    return std::abs(point.x - middle.x) <= 0.5 && std::abs(point.y - middle.y) <= 0.5;
}

bool same(gdVec a, gdVec b) {
    return a.x == b.x && a.y == b.y;
}

/// Writes a glyph's contours as lines and quadratic splines: straight segments in a row make one
/// line, and quadratics that meet midway between their control points one spline, whose
/// on-curve points are then understood.
void outline_of(const gdGlyphShape& shape, const gdLinear& map,
                std::vector<gdOutlinePolygon>& polygons) {
    // Polygons and curves left from an earlier call are reused with their storage; `used` counts
    // the curves written this time.
    polygons.resize(shape.contours.size());
    for (std::size_t n = 0; n < shape.contours.size(); ++n) {
        const gdGlyphContour& contour = shape.contours[n];
        gdOutlinePolygon& polygon = polygons[n];
        polygon.start = fixed(map(contour.start));
        std::size_t used = 0;
        gdVec control; // the last control point of the spline being written, in font units
        gdVec current = contour.start;
        // Starts a new curve, taking over a leftover entry if there is one. Growing the vector
        // invalidates references to earlier curves, so none may be held across this call.
        auto open = [&](gdCurveType type) -> gdOutlineCurve& {
            if (used == polygon.curves.size())
                polygon.curves.emplace_back();
            gdOutlineCurve& curve = polygon.curves[used++];
            curve.type = type;
            curve.points.clear();
            return curve;
        };
        auto conic = [&](gdVec c, gdVec end) {
            if (used > 0 && polygon.curves[used - 1].type == gdCURVE_QSPLINE &&
                implied(current, control, c)) {
                // The end of the last quadratic gives way to the new control point: the points c1,
                // e1 followed by a quadratic c2, e2 become c1, c2, e2.
                gdOutlineCurve& curve = polygon.curves[used - 1];
                curve.points.back() = fixed(map(c));
                curve.points.push_back(fixed(map(end)));
            } else {
                open(gdCURVE_QSPLINE).points = {fixed(map(c)), fixed(map(end))};
            }
            control = c;
            current = end;
        };
        for (const gdGlyphSegment& segment : contour.segments) {
            if (segment.kind == gdGlyphSegment::LINE) {
                gdOutlineCurve& curve = used > 0 && polygon.curves[used - 1].type == gdCURVE_LINE
                                            ? polygon.curves[used - 1]
                                            : open(gdCURVE_LINE);
                curve.points.push_back(fixed(map(segment.p[0])));
                current = segment.p[0];
            } else if (segment.kind == gdGlyphSegment::CONIC) {
                conic(segment.p[0], segment.p[1]);
            } else {
                // The pieces go through `conic` like the font's own quadratics, so they join into
                // one spline where they meet midway. `current` is passed by value and can be
                // updated meanwhile.
                cubic_as_conics(current, segment.p[0], segment.p[1], segment.p[2], 0.25, conic);
            }
        }
        // The line back to the start is understood.
        if (used > 0 && polygon.curves[used - 1].type == gdCURVE_LINE &&
            same(current, contour.start)) {
            // A square of four lines is collected as four points, the last equal to the start;
            // three remain. If the closing line was the only point of its curve, the whole curve
            // goes.
            polygon.curves[used - 1].points.pop_back();
            if (polygon.curves[used - 1].points.empty())
                --used;
        }
        // Drops curves left over from an earlier, longer contour.
        polygon.curves.resize(used);
    }
}

std::u32string decode(std::u16string_view text) {
    std::u32string codes;
    for (std::size_t n = 0; n < text.size(); ++n) {
        // A surrogate pair makes one code: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        // A surrogate without its partner is passed on as it is.
        const char32_t unit = text[n];
        if (unit >= 0xD800 && unit < 0xDC00 && n + 1 < text.size() && text[n + 1] >= 0xDC00 &&
            text[n + 1] < 0xE000)
            codes.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[++n] - 0xDC00));
        else
            codes.push_back(unit);
    }
    return codes;
}

} // namespace

// The default font is created on first need and then kept. The pointer is borrowed from the state
// or from `default_font`, and is null when no default could be created, which callers must check.
const gdFont* gdDeviceContext::Impl::font() const {
    if (state.font)
        return state.font.get();
    if (!default_font)
        default_font = gdFont::create({});
    return default_font.get();
}

double gdDeviceContext::Impl::font_scale(const gdFont& font) const {
    return font.the_face->scale(font.request().height * unit_scale());
}

bool gdDeviceContext::Impl::glyph(char32_t code, const gdGlyphMatrix& matrix, gdLinear& map) const {
    const gdFont* selected = font();
    if (!selected) {
        gd_fail(gdNO_FONT);
        return false;
    }
    const FT_UInt index = selected->the_face->glyph_index(code);
    // Index 0 means that the font has no glyph for the code. This is refused here, whereas
    // `text_out` draws whatever shape the font has at index 0.
    if (index == 0) {
        gd_fail(gdNO_GLYPH);
        return false;
    }
    if (!selected->the_face->shape(index, shape)) {
        gd_fail(gdNO_FONT);
        return false;
    }
    const gdFontRequest& request = selected->request();
    const int orientation =
        state.graphics_mode == gdGRAPHICS_ADVANCED ? request.orientation : request.escapement;
    const double scale = font_scale(*selected);
    // The rightmost factor applies first: scale to device units, then turn, then the caller's
    // matrix.
    map = gdLinear{matrix.m11, matrix.m12, matrix.m21, matrix.m22} *
          rotation(radians(orientation)) * gdLinear{scale, 0, 0, scale};
    return true;
}

namespace {

// The advance follows the escapement in both graphics modes, even where the glyph itself is turned
// by its orientation.
gdVec advance_of(const gdGlyphShape& shape, const gdGlyphMatrix& matrix, const gdFont& font,
                 double scale) {
    const gdLinear turn = gdLinear{matrix.m11, matrix.m12, matrix.m21, matrix.m22} *
                          rotation(radians(font.request().escapement));
    return turn({shape.advance * scale, 0});
}

} // namespace

bool gdDeviceContext::glyph_outline(char32_t code, const gdGlyphMatrix& matrix,
                                    gdGlyphOutline& outline) const {
    gdLinear map;
    if (!the_impl->glyph(code, matrix, map))
        return false;
    // Cannot be null here, because `glyph` has just succeeded with the same font.
    const gdFont& font = *the_impl->font();
    const gdGlyphShape& shape = the_impl->shape;
    outline.metrics = metrics_of(bounds_of(shape, map),
                                 advance_of(shape, matrix, font, the_impl->font_scale(font)));
    outline_of(shape, map, outline.polygons);
    return true;
}

bool gdDeviceContext::glyph_bitmap(char32_t code, const gdGlyphMatrix& matrix,
                                   gdGlyphBitmap& bitmap) const {
    gdLinear map;
    if (!the_impl->glyph(code, matrix, map))
        return false;
    const gdFont& font = *the_impl->font();
    const gdGlyphShape& shape = the_impl->shape;
    const Bounds box = bounds_of(shape, map);
    bitmap.metrics = metrics_of(box, advance_of(shape, matrix, font, the_impl->font_scale(font)));
    bitmap.bits.clear();
    if (box.empty())
        return true;
    const int width = bitmap.metrics.black_box_x, height = bitmap.metrics.black_box_y;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    cairo_t* cr = cairo_create(surface);
    // Cairo hands back objects in an error state rather than null, and a context takes on the
    // error of its surface, so one check covers both creations.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        gd_fail(gdNO_MEMORY);
        return false;
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const gdPoint origin = bitmap.metrics.origin;
    // Moves the box's upper left corner to the image's and turns y downwards: a point at the
    // height of `origin.y` lands on row 0.
    trace_within_reach(cr, shape, map, [&](gdVec p) {
        return gdVec{p.x - origin.x, origin.y - p.y};
    });
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // Drawing must be finished before the pixels are read directly from memory.
    cairo_surface_flush(surface);

    // Cairo packs the pixels of its one-bit images in the machine's own order.
    const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto cairo_stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    // Rows are padded to 32 bits, so a width of 33 takes 8 bytes. Cairo's own stride is used for
    // reading, so the two need not agree.
    bitmap.bits.assign(stride * static_cast<std::size_t>(height), 0);
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        for (std::size_t byte = 0; byte < stride; ++byte) {
            unsigned char bits = data[row * cairo_stride + byte];
            // On little-endian machines cairo keeps the leftmost pixel in the lowest bit; the
            // result has it in the highest on either kind of machine.
            if constexpr (std::endian::native == std::endian::little)
                bits = reversed(bits);
            bitmap.bits[row * stride + byte] = bits;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return true;
}

gdFontMetrics gdDeviceContext::font_metrics() const {
    const gdFont* font = the_impl->font();
    if (!font)
        return {};
    return font->the_face->metrics(the_impl->font_scale(*font));
}

std::vector<gdKerningPair> gdDeviceContext::kerning_pairs() const {
    const gdFont* font = the_impl->font();
    if (!font)
        return {};
    const gdFontFace& face = *font->the_face;
    const double scale = the_impl->font_scale(*font);
    const auto& codes = face.codes();
    // The search needs `codes` ordered by glyph; the code in the key is ignored by the comparison.
    // A glyph without codes yields an empty range.
    auto codes_of = [&](FT_UInt glyph) {
        const auto [from, to] =
            std::equal_range(codes.begin(), codes.end(), std::pair<FT_UInt, char16_t>(glyph, 0),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        return std::span(from, to);
    };
    std::vector<gdKerningPair> pairs;
    for (const gdGlyphKern& kern : face.kerning()) {
        const int amount = ut_saturate(std::round(kern.amount * scale));
        // Several codes may share a glyph, so one kerning entry becomes a pair for each
        // combination: two codes by three make six.
        for (const auto& [glyph1, first] : codes_of(kern.first))
            for (const auto& [glyph2, second] : codes_of(kern.second))
                pairs.push_back({first, second, amount});
    }
    std::ranges::sort(pairs, {},
                      [](const gdKerningPair& p) { return std::pair(p.first, p.second); });
    return pairs;
}

bool gdDeviceContext::text_out(int x, int y, std::u16string_view text) {
    Impl& impl = *the_impl;
    const gdFont* font = impl.font();
    if (!font) {
        gd_fail(gdNO_FONT);
        return false;
    }
    const gdFontFace& face = *font->the_face;
    const double scale = impl.font_scale(*font);
    const gdFontMetrics metrics = face.metrics(scale);
    const std::u32string codes = decode(text);

    const gdFontRequest& request = font->request();
    const double escapement = radians(request.escapement);
    const int orientation =
        impl.state.graphics_mode == gdGRAPHICS_ADVANCED ? request.orientation : request.escapement;
    // Device y grows downwards, so what looks counterclockwise turns the other way.
    const gdVec along{std::cos(escapement), -std::sin(escapement)};
    // At right angles to `along`: without escapement they are (1, 0) and (0, -1), at 900 tenths
    // (0, -1) and (-1, 0).
    const gdVec up{-std::sin(escapement), -std::cos(escapement)};
    const gdLinear map = rotation(radians(orientation)) * gdLinear{scale, 0, 0, scale};

    // Advances are rounded one by one, as in the drawing loop, so the alignment and background fit
    // the pen's steps: three advances of 5.4 make 15, not 16.
    double width = 0;
    for (const char32_t code : codes)
        width += std::round(face.advance(face.glyph_index(code)) * scale);
    const int align = impl.state.text_align;
    // The centre test compares the whole mask and comes before the right one, so that a centre
    // value sharing bits with `gdALIGN_RIGHT` is not taken for it. The baseline test below works
    // the same way.
    const double back = (align & gdALIGN_CENTRE) == gdALIGN_CENTRE ? width / 2
                        : (align & gdALIGN_RIGHT) != 0             ? width
                                                                   : 0;
    const double lift = (align & gdALIGN_BASELINE) == gdALIGN_BASELINE ? 0
                        : (align & gdALIGN_BOTTOM) != 0                ? metrics.descent
                                                                       : -metrics.ascent;
    const gdVec reference = impl.device(x, y);
    // `pen` starts on the baseline. With top alignment, an ascent of 12 and no escapement, a
    // reference y of 100 gives 100 + (-12) * (-1) = 112.
    gdVec pen{reference.x - back * along.x + lift * up.x,
              reference.y - back * along.y + lift * up.y};

    impl.prepare();
    if (!impl.state.transparent) {
        std::vector<gdVec> cell;
        auto corner = [&](double a, double u) {
            cell.push_back({pen.x + a * along.x + u * up.x, pen.y + a * along.y + u * up.y});
        };
        corner(0, metrics.ascent), corner(width, metrics.ascent);
        corner(width, -metrics.descent), corner(0, -metrics.descent);
        if (!std::ranges::all_of(cell, within_reach))
            cell = gd_cut_to_reach(std::move(cell));
        // With no current point, cairo's first line acts as a move, and the fill closes the shape
        // itself. The fill also empties the path, so the glyphs start from a clean one.
        for (const gdVec& at : cell)
            cairo_line_to(impl.cr, at.x, at.y);
        impl.set_colour(gd_rgb(255, 255, 255));
        cairo_fill(impl.cr);
    }
    for (const char32_t code : codes) {
        const FT_UInt glyph = face.glyph_index(code);
        if (!face.shape(glyph, impl.shape)) {
            gd_fail(gdNO_FONT);
            // Discards the glyphs gathered so far, so no part of the text is drawn; a background
            // already filled stays.
            cairo_new_path(impl.cr);
            return false;
        }
        trace_within_reach(impl.cr, impl.shape, map, [&](gdVec p) {
            return gdVec{pen.x + p.x, pen.y - p.y};
        });
        const double advance = std::round(impl.shape.advance * scale);
        pen = {pen.x + advance * along.x, pen.y + advance * along.y};
    }
    // With the winding rule, neighbouring glyphs that overlap in the common path do not cancel
    // each other out where both are wound the same way.
    cairo_set_fill_rule(impl.cr, CAIRO_FILL_RULE_WINDING);
    impl.set_colour(impl.state.text_colour);
    cairo_fill(impl.cr);
    impl.settle();
    return true;
}
