#pragma once

/// How finely a curve is turned into a polygon: no point of the curve lies further than the
/// tolerance (model units) from the polygon, whose vertices lie on the curve, unless the maximum
/// number of segments (0 for none) stops the refinement first.
///
/// A tolerance that is not above 0 gives no polygon at all. Without a maximum, a polygon has at
/// most `segment_cap` segments.
class wbxPolygonizer {
public:
    static constexpr int segment_cap = 1 << 16;

    virtual ~wbxPolygonizer() = default;

    double tolerance() const { return the_tolerance; }
    int max_segments() const { return the_max_segments; }
    /// The most segments allowed.
    int segment_limit() const {
        return the_max_segments > 0 && the_max_segments < segment_cap ? the_max_segments
                                                                      : segment_cap;
    }
    /// Whether the tolerance allows a polygon at all.
    bool can_polygonize() const { return the_tolerance > 0; }

protected:
    wbxPolygonizer(double tolerance, int max_segments)
        : the_tolerance(tolerance), the_max_segments(max_segments) {}

private:
    double the_tolerance;
    int the_max_segments;
};

// The three kinds differ only in name: each refines where the curve strays furthest from its
// polygon until the tolerance or the maximum is met.

class wbxPolygonizeTRP3 : public wbxPolygonizer {
public:
    wbxPolygonizeTRP3(double tolerance, int max_segments)
        : wbxPolygonizer(tolerance, max_segments) {}
};

class wbxPolygonizeTUP3 : public wbxPolygonizer {
public:
    wbxPolygonizeTUP3(double tolerance, int max_segments)
        : wbxPolygonizer(tolerance, max_segments) {}
};

/// Used for curves on surfaces whose parameter curves are polylines.
class wbxPolygonizeTAP3 : public wbxPolygonizer {
public:
    wbxPolygonizeTAP3(double tolerance, int max_segments)
        : wbxPolygonizer(tolerance, max_segments) {}
};
