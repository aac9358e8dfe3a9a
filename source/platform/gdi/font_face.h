#pragma once

#include <qvs/platform/gdi/font.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A point of a glyph in font units, or in device units once mapped, y up.
struct gdVec {
    double x = 0;
    double y = 0;
};

/// A 2 by 2 linear map of glyph points.
struct gdLinear {
    double a = 1, b = 0, c = 0, d = 1; // x' = a x + b y, y' = c x + d y

    gdVec operator()(gdVec p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
    friend gdLinear operator*(const gdLinear& l, const gdLinear& r) {
        return {l.a * r.a + l.b * r.c, l.a * r.b + l.b * r.d, l.c * r.a + l.d * r.c,
                l.c * r.b + l.d * r.d};
    }
};

/// One piece of a glyph's contour: a line to p[0], a quadratic through p[0] to p[1], or a
/// cubic through p[0], p[1] to p[2].
struct gdGlyphSegment {
    enum Kind : int { LINE = 1, CONIC = 2, CUBIC = 3 } kind = LINE;
    gdVec p[3];

    const gdVec& end() const { return p[kind - 1]; }
};

struct gdGlyphContour {
    gdVec start;
    std::vector<gdGlyphSegment> segments;
};

/// A glyph's shape in font units, closed contours whose last segments lead back to the start.
struct gdGlyphShape {
    std::vector<gdGlyphContour> contours;
    double advance = 0;
};

/// A kerning pair of glyph indices, in font units.
struct gdGlyphKern {
    FT_UInt first = 0;
    FT_UInt second = 0;
    int amount = 0;
};

/// A face on disk that fontconfig chose for a face name, with what is read of it once.
/// Shared by every font made for that name; faces stay open for the life of the process.
class gdFontFace {
public:
    /// The face for a name, from the cache or found now; null when the system has no scalable
    /// font.
    static std::shared_ptr<const gdFontFace> find(std::string_view name, bool italic);

    gdFontFace(FT_Face face, std::string face_name);

    const std::string& face_name() const { return the_face_name; }
    const std::string& family_name() const { return the_family_name; }

    /// Device units per font unit for a font of that height in device units, as a request
    /// height reads (positive a cell, negative an em, 0 the default cell).
    double scale(double device_height) const;
    gdFontMetrics metrics(double scale) const;
    /// 0 for a code the face has no glyph for.
    FT_UInt glyph_index(char32_t code) const;
    /// Reads a glyph's contours into `shape`, keeping its storage; false when the face cannot
    /// give them.
    bool shape(FT_UInt glyph, gdGlyphShape& shape) const;
    /// A glyph's advance in font units; 0 when the face cannot give it.
    double advance(FT_UInt glyph) const;
    /// The horizontal kerning pairs of the face's kerning table, sorted.
    const std::vector<gdGlyphKern>& kerning() const;
    /// Each glyph's Unicode codes of the basic plane, sorted by glyph.
    const std::vector<std::pair<FT_UInt, char16_t>>& codes() const;

private:
    FT_Face the_face;
    std::string the_face_name;
    std::string the_family_name;
    double the_cell_units; // ascent plus descent of the cell, in font units
    double the_ascent_units;
    mutable std::unique_ptr<std::vector<gdGlyphKern>> the_kerning;
    mutable std::unique_ptr<std::vector<std::pair<FT_UInt, char16_t>>> the_codes;
};
