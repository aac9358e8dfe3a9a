/*
 * Walks each polygon with two pieces of state: the line points still pending, and the current pen
 * position, which a spline needs as its start since a curve's own points begin after it.
 */
#include "font/truetype_glyph.h"

#include <qvs/font/font_base.h>
#include <qvs/platform/curve/cs_bez_curve.h>

double fixed_to_double(std::int32_t value) {
    // The value is 16.16 fixed point: 98304 gives 1.5. The float step rounds values of more than
    // 24 significant bits.
    return static_cast<double>(static_cast<float>(value) * (1.0f / 65536.0f));
}

std::unique_ptr<qvCharacter> qvTrueTypeGlyphDecoder::decode(const gdGlyphOutline& outline) {
    auto glyph = std::make_unique<qvCharacter>(static_cast<int>(outline.polygons.size()));
    for (std::size_t i = 0; i < outline.polygons.size(); ++i) {
        if (i > 0)
            glyph->new_contour();
        polygon(*glyph, outline.polygons[i]);
    }
    return glyph;
}

giPoint3 qvTrueTypeGlyphDecoder::point(const gdFixedPoint& p) const {
    return {fixed_to_double(p.x) * the_scale, fixed_to_double(p.y) * the_scale, 0};
}

void qvTrueTypeGlyphDecoder::polygon(qvCharacter& glyph, const gdOutlinePolygon& polygon) {
    const giPoint3 start = point(polygon.start);
    giPoint3 current = start;
    the_pending.clear();
    the_pending.append(start);
    for (const gdOutlineCurve& curve : polygon.curves) {
        if (curve.type == gdCURVE_LINE) {
            for (const gdFixedPoint& p : curve.points)
                the_pending.append(point(p));
            glyph.add_segment(&the_pending);
            the_pending.clear();
        } else {
            // When a contour opens with a spline, only its start is pending, which makes no line.
            if (the_pending.num_points() >= 2)
                glyph.add_segment(&the_pending);
            the_pending.clear();
            quadratic_spline(glyph, curve, current);
            the_pending.append(current);
        }
        if (!curve.points.empty())
            current = point(curve.points.back());
    }
    if (the_open)
        return;
    // A line run leaves nothing pending, so the closing line starts from the pen position.
    if (the_pending.num_points() == 0)
        the_pending.append(current);
    the_pending.append(start);
    glyph.add_segment(&the_pending);
}

void qvTrueTypeGlyphDecoder::quadratic_spline(qvCharacter& glyph, const gdOutlineCurve& curve,
                                              giPoint3& current) {
    const int n = static_cast<int>(curve.points.size());
    for (int i = 0; i + 1 < n; ++i) {
        const giPoint3 control = point(curve.points[i]), next = point(curve.points[i + 1]);
        // From (0, 0), the points (0, 2), (4, 2), (4, 0) make two segments that meet at (2, 2),
        // halfway between the controls.
        const giPoint3 end =
            i < n - 2 ? giPoint3((control.x + next.x) / 2, (control.y + next.y) / 2, 0) : next;
        const csBezCurve3 segment{current, control, end};
        glyph.add_segment(&segment);
        current = end;
    }
}
