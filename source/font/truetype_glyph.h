#pragma once

#include <qvs/font/character.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/gdi/font.h>

#include <memory>

/// Turns a device outline of one glyph into a glyph of line and quadratic segments, its points
/// multiplied by the scale. A run of lines becomes one line segment; a quadratic spline becomes
/// one quadratic segment for each control point, ending midway to the next control point or, for
/// the last, at the spline's end. Contours are closed by a line back to their start, unless they
/// are to stay open, as those of stick fonts do.
class qvTrueTypeGlyphDecoder {
public:
    qvTrueTypeGlyphDecoder(double scale, bool open_contours)
        : the_scale(scale), the_open(open_contours) {}

    std::unique_ptr<qvCharacter> decode(const gdGlyphOutline& outline);

private:
    giPoint3 point(const gdFixedPoint& p) const;
    void polygon(qvCharacter& glyph, const gdOutlinePolygon& polygon);
    void quadratic_spline(qvCharacter& glyph, const gdOutlineCurve& curve, giPoint3& current);

    double the_scale;
    bool the_open;
    /// The line points not yet added to the glyph, reused from glyph to glyph.
    csPolyline3 the_pending;
};
