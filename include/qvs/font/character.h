#pragma once

#include <qvs/base/draw_quality_enums.h>
#include <qvs/font/contour.h>
#include <qvs/font/hatch.h>

#include <memory>
#include <vector>

/// A glyph's bitmap as the device drew it, with five numbers that say what it was made for. The
/// software text stores the letter height in pixels, the width and height of the bitmap, and the
/// x and y of the glyph's origin in it.
class gsCharacterBitmap {
public:
    gsCharacterBitmap(int a, int b, int c, int d, int e, const char* bytes, int nbytes) {
        become(utCOPY, a, b, c, d, e, bytes, nbytes);
    }

    /// Copies the bytes, keeping the buffer when they fit in it.
    void become(utCopy, int a, int b, int c, int d, int e, const char* bytes, int nbytes);
    /// The bytes, with the five numbers and the byte count.
    const char* bitmap(int& a, int& b, int& c, int& d, int& e, int& nbytes) const;
    int capacity() const { return static_cast<int>(the_bytes.size()); }

private:
    std::vector<char> the_bytes;
    int the_nbytes = 0;
    int the_numbers[5] = {};
};

/// One glyph: outline contours that are polygonised on request, or, for a stroke glyph, its
/// polylines alone. The glyph keeps the latest outline and hatching, and rebuilds them only when a
/// request asks for a tolerance different enough.
class qvCharacter {
public:
    /// Room for `ncontours` contours, which `add_segment` and `new_contour` fill. A stroke glyph
    /// has none, and its polylines go straight into `outline()`.
    explicit qvCharacter(int ncontours);
    qvCharacter(const qvCharacter&) = delete;
    qvCharacter& operator=(const qvCharacter&) = delete;
    ~qvCharacter();

    /// Moves on to the next contour.
    void new_contour();
    /// Add a copy of the curve to the current contour; a Bezier curve marks the glyph as curved.
    /// The outline built before is forgotten.
    void add_segment(const csBezCurve3* curve);
    void add_segment(const csPolyline3* polyline);

    int num_contours() const { return the_ncontours; }
    /// Positions count from 0.
    qvContour& contour(int index) { return the_contours[index]; }
    const qvContour& contour(int index) const { return the_contours[index]; }
    int has_curves() const { return the_has_curves; }
    void has_curves(int curves) { the_has_curves = curves; }
    /// The points of the current outline.
    int num_points() const { return the_outline->num_points(); }
    /// The hatches of the latest hatching, or -1 before any.
    int num_hatches() const { return the_hatch_count; }
    /// The tolerance of the current outline; 100 before one is built.
    double tolerance() const { return the_tolerance; }

    /// The outline as it is, built at tolerance 1 with at most 250 points a contour if there is
    /// none yet. The glyph owns it.
    qvMultiline* outline();
    /// The outline within `tolerance` (taken by its size), rebuilt when the request asks for one
    /// at least twice as coarse, or finer without the outline having more points than a positive
    /// `point_limit` already. Without curves, or with `qvDO_NOT_REGENERATE_CURVE`, an outline is
    /// kept once it exists, unless it was built with another point limit or segments were added
    /// since. The glyph owns it.
    qvMultiline* outline(qvRegenerateCurve mode, double tolerance, int point_limit);

    /// The hatching of the current outline as `qvHatch2d(nhatches, width)` makes it, for a font
    /// whose widest glyph is `width`; rebuilt when the outline or the count changed. The glyph owns
    /// it. Null for a glyph without contours, or when no scan line crosses the outline in pairs.
    qvHatchLines* hatches(int nhatches, double width);

    /// Keeps a copy of the device's bitmap of the glyph.
    void cache_bitmap(int a, int b, int c, int d, int e, const char* bytes, int nbytes);
    /// 1 with the letter height that the cached bitmap was made for, or 0 without a bitmap.
    int has_bitmap(int& height) const;
    const gsCharacterBitmap* bitmap() const { return the_bitmap.get(); }

private:
    bool keeps_outline(qvRegenerateCurve mode, double tolerance) const;
    void build_outline(double tolerance, int point_limit);
    /// Forgets the outline, which the next request builds again.
    void forget_outline();

    std::vector<qvContour> the_contours;
    std::unique_ptr<qvMultiline> the_outline;
    std::unique_ptr<qvHatchLines> the_hatch_lines;
    double the_tolerance = 100.0;
    int the_hatch_count = -1;
    int the_current_contour = 0;
    int the_outline_changed = 1;
    int the_ncontours;
    int the_point_limit = -1;
    /// The point limit that the current outline was built with.
    int the_outline_point_limit = -1;
    int the_has_curves = 0;
    std::unique_ptr<gsCharacterBitmap> the_bitmap;
};
