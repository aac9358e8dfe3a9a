#pragma once

#include <qvs/platform/gdi/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class gdFontFace;

/// What an application asks of a font. Heights are logical units of the device context that
/// the font is selected into; angles are tenths of a degree, counterclockwise as the device
/// shows them.
struct gdFontRequest {
    /// The face name, UTF-8; an empty or unknown name gets a face of the system's choice.
    std::string face;
    /// Above 0 the height of the character cell (ascent plus descent), below 0 the height of the
    /// em square, 0 a cell of `default_height` device units.
    int height = 0;
    /// The angle of the line along which the characters advance.
    int escapement = 0;
    /// The angle of each character's own baseline; under `gdGRAPHICS_COMPATIBLE` the escapement
    /// serves for it.
    int orientation = 0;
    bool italic = false;

    static constexpr int default_height = 16;
};

/// A scalable face found for a request, at the request's size. Measured and drawn through a
/// device context that it is selected into. Shared: a device context keeps the font it has
/// selected alive.
class gdFont : public gdObject {
public:
    /// Fails (gdNO_FONT) only when the system has no scalable font at all: an unknown face is
    /// replaced by another, whose name `face_name` gives.
    static std::shared_ptr<const gdFont> create(const gdFontRequest& request);

    const gdFontRequest& request() const { return the_request; }
    /// The name of the face really taken: the request's own when the face was found.
    const std::string& face_name() const;
    /// The family that the face belongs to.
    const std::string& family_name() const;

    ~gdFont();

private:
    friend class gdDeviceContext;

    gdFont(const gdFontRequest& request, std::shared_ptr<const gdFontFace> face);

    gdFontRequest the_request;
    std::shared_ptr<const gdFontFace> the_face;
};

/// A font's measures in the device units of the device context that it is selected into.
struct gdFontMetrics {
    int height = 0;           ///< ascent plus descent: the cell
    int ascent = 0;           ///< from the baseline up to the top of the cell
    int descent = 0;          ///< from the baseline down to the bottom of the cell, positive
    int internal_leading = 0; ///< the cell height less the em height
    bool proportional = true; ///< characters have widths of their own
    int underscore_size = 0;
    int underscore_position = 0; ///< of the underscore's centre, above the baseline
    std::string face_name;       ///< as `gdFont::face_name`
    std::string family_name;
};

/// A 2 by 2 matrix applied to a glyph before it is measured, outlined or rasterised.
struct gdGlyphMatrix {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
};

/// The black box and advance of a glyph, in device units, y up from the glyph's origin on the
/// baseline.
struct gdGlyphMetrics {
    int black_box_x = 0;
    int black_box_y = 0;
    gdPoint origin; ///< the top left corner of the black box
    int cell_inc_x = 0;
    int cell_inc_y = 0;
};

/// A coordinate in 1/65536 device units.
struct gdFixedPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const gdFixedPoint&, const gdFixedPoint&) = default;
};

enum gdCurveType : int { gdCURVE_LINE = 1, gdCURVE_QSPLINE = 2 };

/// Part of a closed contour, continuing from the end of the part before it. A line runs through
/// its points in turn. A quadratic spline's points but the last are control points, with an
/// on-curve point understood midway between two that follow each other; the last point is on
/// the curve.
struct gdOutlineCurve {
    gdCurveType type = gdCURVE_LINE;
    std::vector<gdFixedPoint> points;
};

/// One closed contour; the line from the end of its last curve back to its start is understood.
struct gdOutlinePolygon {
    gdFixedPoint start;
    std::vector<gdOutlineCurve> curves;
};

struct gdGlyphOutline {
    gdGlyphMetrics metrics;
    std::vector<gdOutlinePolygon> polygons;
};

/// One bit a pixel, the high bit leftmost, each row padded to four bytes, the top row first.
struct gdGlyphBitmap {
    gdGlyphMetrics metrics;
    std::vector<std::uint8_t> bits;
};

/// A change of spacing between two characters, in device units.
struct gdKerningPair {
    char16_t first = 0;
    char16_t second = 0;
    int amount = 0;
    friend bool operator==(const gdKerningPair&, const gdKerningPair&) = default;
};
