/*
 * Checks what device contexts report and draw for text against numbers read straight from the font
 * files through FreeType. The font tests scale a file's own units to pixels and compare metrics,
 * outlines, kerning and bitmaps with the results. The text tests draw on a small surface and read
 * the pixels back to find where the ink fell. Contexts and fonts are made afresh inside the tests,
 * which share only the constant list of installed faces. Extreme heights and matrices check that
 * results saturate instead of wrapping round.
 */
#include <qvs/platform/gdi/device_context.h>

#include "support/font_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

// Entries unpack as a face name and the path of its font file. Some tests take entries 0 and 1
// directly, so the list needs at least two.
const auto& faces = installed_faces;

// The local font handle is gone on return, so the callers rely on the context to keep its selected
// font alive. The null check is an EXPECT because gtest's ASSERT macros return void and cannot
// stand in a function that returns a value.
std::unique_ptr<gdDeviceContext> with_font(const gdFontRequest& request) {
    auto dc = gdDeviceContext::create(300, 200);
    auto font = gdFont::create(request);
    EXPECT_NE(font, nullptr);
    dc->select_font(font);
    return dc;
}

/// The rows or columns of pixels whose centres lie between the two.
int pixels_between(double low, double high) {
    // Rounds each edge rather than the difference, as pixel centres lie on halves. From -0.4 to
    // 10.4 there are 10 centres, 0.5 to 9.5, while rounding the distance of 10.8 would give 11.
    return static_cast<int>(std::lround(high) - std::lround(low));
}

TEST(Fonts, MeasureAsTheFontFilesSay) {
    // At a cell this tall a scale wrong by one part in a thousand moves an edge by two pixels, so
    // rounding cannot hide it.
    constexpr int height = 2048;
    for (const auto& [name, path] : faces) {
        const FontFile file(path);
        ASSERT_TRUE(file.loaded());
        auto dc = with_font({name, height});
        // Pixels per font unit. A positive height is that of the whole cell, so the divisor is the
        // file's cell and not its em.
        const double scale = height / file.cell;

        const gdFontMetrics metrics = dc->font_metrics();
        EXPECT_EQ(metrics.face_name, name);
        EXPECT_EQ(metrics.height, height) << "a positive height is the cell's";
        EXPECT_EQ(metrics.ascent, std::lround(file.ascent * scale)) << name;
        // Internal leading is what the cell has beyond the em. The em is rounded first and then
        // subtracted, since rounding the difference can give another pixel at a half.
        EXPECT_EQ(metrics.internal_leading, height - std::lround(file.face->units_per_EM * scale));
        EXPECT_TRUE(metrics.proportional);

        for (const char32_t code : {U'H', U'a', U'W', U'1', U'\u00E9'}) {
            const FT_Glyph_Metrics own = file.metrics(code);
            gdGlyphOutline outline;
            ASSERT_TRUE(dc->glyph_outline(code, {}, outline))
                << name << ' ' << static_cast<int>(code);
            EXPECT_EQ(outline.metrics.cell_inc_x, std::lround(own.horiAdvance * scale));
            EXPECT_EQ(outline.metrics.cell_inc_y, 0);
            // FreeType measures the bearing upwards from the baseline to the glyph's top, so the
            // bottom is the top less the height. It is negative for a glyph that dips below the
            // baseline.
            const double bottom = (own.horiBearingY - own.height) * scale;
            EXPECT_EQ(outline.metrics.black_box_y, pixels_between(bottom, own.horiBearingY * scale))
                << name << ' ' << static_cast<int>(code);
            EXPECT_EQ(outline.metrics.origin.x, std::lround(own.horiBearingX * scale));
        }
    }
}

TEST(Fonts, AnHIsOneUnitHighAtTheHeightOfItsBlackBox) {
    for (const auto& [name, path] : faces) {
        const FontFile file(path);
        ASSERT_TRUE(file.loaded());
        ASSERT_EQ(FT_Load_Char(file.face, U'H', FT_LOAD_NO_SCALE), 0);
        auto dc = with_font({name, 2048});
        gdGlyphOutline outline;
        ASSERT_TRUE(dc->glyph_outline(U'H', {}, outline));
        // The capital H is straight: one polygon, one line through all its points but the start,
        // to which it returns by itself.
        ASSERT_EQ(outline.polygons.size(), 1u) << name;
        ASSERT_EQ(outline.polygons[0].curves.size(), 1u) << name;
        EXPECT_EQ(outline.polygons[0].curves[0].type, gdCURVE_LINE);
        // The start is kept apart from the curve's points, so an H of 12 corners gives a line of
        // 11 points.
        EXPECT_EQ(outline.polygons[0].curves[0].points.size(),
                  static_cast<std::size_t>(file.face->glyph->outline.n_points - 1));
        // Seeded with the start because the loop below does not meet it among the curve's points.
        double low = outline.polygons[0].start.y, high = low;
        for (const gdFixedPoint& p : outline.polygons[0].curves[0].points)
            low = std::min<double>(low, p.y), high = std::max<double>(high, p.y);
        // Outline coordinates are 16.16 fixed point, so dividing by 65536 gives pixels. The black
        // box is in whole pixels, and the tolerance leaves room for that: 1.4 pixels on a box 1400
        // high.
        EXPECT_NEAR((high - low) / 65536 / outline.metrics.black_box_y, 1.0, 1e-3) << name;
    }
}

TEST(Fonts, CurvedGlyphsAreQuadraticSplinesThatCloseOnTheirStart) {
    const FontFile file(faces[0].file);
    ASSERT_TRUE(file.loaded());
    // A negative height asks for the em instead of the cell, which makes the scale exactly one
    // pixel per font unit.
    auto dc = with_font({faces[0].face, -static_cast<int>(file.face->units_per_EM)});
    gdGlyphOutline outline;
    ASSERT_TRUE(dc->glyph_outline(U'O', {}, outline));
    ASSERT_EQ(outline.polygons.size(), 2u);
    // At an em of the font's own units a device unit is a font unit, so the spline's points
    // are the file's own points.
    ASSERT_EQ(FT_Load_Char(file.face, U'O', FT_LOAD_NO_SCALE), 0);
    // A reference into the face's glyph slot, which the next FT_Load_Char on this face overwrites,
    // so no other glyph may be loaded while it is in use.
    const FT_Outline& own = file.face->glyph->outline;
    std::size_t points = 0;
    for (const gdOutlinePolygon& polygon : outline.polygons) {
        points += 1;
        for (const gdOutlineCurve& curve : polygon.curves) {
            EXPECT_EQ(curve.type, gdCURVE_QSPLINE);
            points += curve.points.size();
        }
        // Unlike the straight H, a spline contour states its closing point, which adds one point
        // per contour to the count.
        EXPECT_EQ(polygon.curves.back().points.back(), polygon.start);
    }
    // Each contour gives its points once, and its start again at its end.
    EXPECT_LE(points, static_cast<std::size_t>(own.n_points + own.n_contours));
    // Font units are whole numbers and the scale is one, so the low 16 bits stay clear: 100 units
    // become 6553600.
    EXPECT_EQ(outline.polygons[0].start.x % 65536, 0);
}

TEST(Fonts, KerningPairsAreTheFontTablesOwn) {
    for (const auto& [name, path] : faces) {
        const FontFile file(path);
        ASSERT_TRUE(file.loaded());
        auto dc = with_font({name, 1000});
        const std::vector<gdKerningPair> pairs = dc->kerning_pairs();
        ASSERT_FALSE(pairs.empty()) << name;
        EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](auto& a, auto& b) {
            return std::pair(a.first, a.second) < std::pair(b.first, b.second);
        }));
        const double scale = 1000 / file.cell;
        int kerned = 0;
        // The first element names the pair type for the braced ones after it. H with H is there as
        // a pair that is not expected to kern.
        for (const auto& [left, right] : {std::pair(u'A', u'V'),
                                          {u'T', u'o'},
                                          {u'L', u'T'},
                                          {u'V', u'a'},
                                          {u'Y', u'o'},
                                          {u'H', u'H'}}) {
            // C++17 lambdas cannot capture structured bindings, so l and r copy them.
            const auto found =
                std::find_if(pairs.begin(), pairs.end(), [&, l = left, r = right](auto& p) {
                    return p.first == l && p.second == r;
                });
            const int own = file.kerning(left, right);
            kerned += own != 0;
            // A pair missing from the list counts as zero. This also suits a kerning too small to
            // show: one unit at a scale of 0.42 rounds to 0.
            EXPECT_EQ(found == pairs.end() ? 0 : found->amount, std::lround(own * scale))
                << name << ' ' << char(left) << char(right);
        }
        // Without this the comparisons above could all pass as zero against zero.
        EXPECT_GE(kerned, 3) << name;
    }
}

TEST(Fonts, CodesAboveTheFirstPageLoadAndMissingOnesFail) {
    auto dc = with_font({"DejaVu Sans", 100});
    gdGlyphOutline outline;
    EXPECT_TRUE(dc->glyph_outline(U'\u0416', {}, outline)); // a Cyrillic letter
    EXPECT_GE(outline.polygons.size(), 1u);
    EXPECT_TRUE(dc->glyph_outline(U'\u2211', {}, outline));
    EXPECT_FALSE(dc->glyph_outline(U'\U0010FFFD', {}, outline));
    EXPECT_EQ(gd_last_error(), gdNO_GLYPH);

    // A space is a glyph without contours that still advances.
    ASSERT_TRUE(dc->glyph_outline(U' ', {}, outline));
    // The same object held a glyph's contours earlier, so an empty list also shows that none are
    // left over.
    EXPECT_TRUE(outline.polygons.empty());
    EXPECT_GT(outline.metrics.cell_inc_x, 0);
    gdGlyphBitmap bitmap;
    ASSERT_TRUE(dc->glyph_bitmap(U' ', {}, bitmap));
    EXPECT_TRUE(bitmap.bits.empty());
    EXPECT_EQ(bitmap.metrics.black_box_x, 0);
}

bool bit(const gdGlyphBitmap& bitmap, int x, int y) {
    // Rounds the row up to whole 32-bit words: a width of 37 gives 68 / 32 = 2 words, or 8 bytes.
    const std::size_t stride = (bitmap.metrics.black_box_x + 31) / 32 * 4;
    // The leftmost pixel is the highest bit of its byte. With a stride of 8, the pixel (10, 1) is
    // in byte 9, shifted down by 5. Nothing checks the range, so x and y must lie inside the black
    // box.
    return bitmap.bits[y * stride + x / 8] >> (7 - x % 8) & 1;
}

TEST(Fonts, GlyphBitmapsAreRowsOfBitsPaddedToFourBytes) {
    const FontFile file(faces[1].file);
    ASSERT_TRUE(file.loaded());
    auto dc = with_font({faces[1].face, 60});
    gdGlyphBitmap bitmap;
    ASSERT_TRUE(dc->glyph_bitmap(U'L', {}, bitmap));
    const int width = bitmap.metrics.black_box_x, height = bitmap.metrics.black_box_y;
    const std::size_t stride = (width + 31) / 32 * 4;
    ASSERT_EQ(bitmap.bits.size(), stride * height);

    // An L: its stem on the left from top to bottom, its foot across the bottom row.
    EXPECT_TRUE(bit(bitmap, 0, 0));
    EXPECT_FALSE(bit(bitmap, width - 1, 0));
    EXPECT_TRUE(bit(bitmap, width - 1, height - 1));
    // The set pixels cover the L's area, which its straight outline gives exactly.
    ASSERT_EQ(FT_Load_Char(file.face, U'L', FT_LOAD_NO_SCALE), 0);
    const FT_Outline& own = file.face->glyph->outline;
    double twice = 0;
    // The shoelace sum gives twice the signed area, and the modulo joins the last point to the
    // first. A unit square sums to 2, hence area 1. This holds for the L because it is a single
    // contour of straight lines.
    for (int n = 0; n < own.n_points; ++n) {
        const FT_Vector a = own.points[n], b = own.points[(n + 1) % own.n_points];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    const double scale = 60 / file.cell;
    // The sign depends only on the contour's direction, so it is dropped. An area scales by the
    // square of the length scale.
    const double area = std::abs(twice) / 2 * scale * scale;
    int set = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            set += bit(bitmap, x, y);
    // Edges snap to whole pixels, so the count can only come near the exact area.
    EXPECT_NEAR(set, area, 0.05 * area);

    // Turned over, the foot is on the top row.
    gdGlyphBitmap flipped;
    // The matrix negates y and leaves x alone, so the box keeps its size while its rows change
    // places.
    ASSERT_TRUE(dc->glyph_bitmap(U'L', {1, 0, 0, -1}, flipped));
    EXPECT_EQ(flipped.metrics.black_box_y, height);
    EXPECT_TRUE(bit(flipped, width - 1, 0));
    EXPECT_FALSE(bit(flipped, width - 1, height - 1));
}

TEST(Fonts, UnknownAndEmptyFacesAreReplacedAndTheRealFaceNamed) {
    for (const char* asked : {"No Such Face Anywhere", ""}) {
        const auto font = gdFont::create({asked, 20});
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->face_name(), asked);
        EXPECT_FALSE(font->face_name().empty());
        auto dc = gdDeviceContext::create(10, 10);
        dc->select_font(font);
        gdGlyphOutline outline;
        EXPECT_TRUE(dc->glyph_outline(U'H', {}, outline)) << "the replacement draws";
    }
    EXPECT_EQ(gdFont::create({"Liberation Sans", 20})->face_name(), "Liberation Sans");
    EXPECT_EQ(gdFont::create({"Liberation Sans", 20})->family_name(), "Liberation Sans");
}

TEST(Fonts, HeightsInTheirThreeReadings) {
    const FontFile file(faces[0].file);
    ASSERT_TRUE(file.loaded());
    EXPECT_EQ(with_font({faces[0].face, 0})->font_metrics().height, gdFontRequest::default_height);
    const gdFontMetrics em = with_font({faces[0].face, -100})->font_metrics();
    EXPECT_EQ(em.height - em.internal_leading, 100);
    // The cell follows from the em by the font's own proportion: a cell of 2384 units over an em
    // of 2048 gives 116 pixels for an em of 100, with 16 of internal leading.
    EXPECT_EQ(em.height, std::lround(file.cell * 100 / file.face->units_per_EM));
    // Heights are logical units: a font of 500 hundredths of a millimetre at 4 pixels a
    // millimetre has a cell of 20 pixels.
    auto dc = gdDeviceContext::create(10, 10, gdRASTER_PRINTER, 4.0);
    dc->map_mode(gdMAP_HIMETRIC);
    dc->select_font(gdFont::create({faces[0].face, 500}));
    EXPECT_EQ(dc->font_metrics().height, 20);
}

TEST(Fonts, HeightsBeyondTheIntegersSaturate) {
    // INT_MIN has no positive counterpart in an int, so it cannot simply be negated. An em of
    // INT_MAX needs a cell taller still, which must also stop at INT_MAX.
    for (const int height : {INT_MIN, INT_MAX, -INT_MAX}) {
        const gdFontMetrics metrics = with_font({faces[0].face, height})->font_metrics();
        EXPECT_EQ(metrics.height, INT_MAX) << height;
        EXPECT_GT(metrics.ascent, 0) << height;
        EXPECT_GE(metrics.descent, 0) << height;
        EXPECT_GE(metrics.internal_leading, 0) << height;
    }
}

TEST(Fonts, BlackBoxesOfGlyphsStretchedBeyondTheIntegersSaturate) {
    auto dc = with_font({"DejaVu Sans", 40});
    gdGlyphOutline plain;
    ASSERT_TRUE(dc->glyph_outline(U'g', {}, plain));
    // The origin's y is the top of the box above the baseline, so taking off the box's height
    // gives its bottom.
    ASSERT_LT(plain.metrics.origin.y - plain.metrics.black_box_y, 0) << "a descender";
    // The g reaches both sides of its baseline, so its far edges lie on both sides of zero.
    for (const gdGlyphMatrix& matrix :
         {gdGlyphMatrix{1, 1e8, 0, 1}, gdGlyphMatrix{1, 0, 1e8, 1}, gdGlyphMatrix{1, 1e8, 1e8, 1},
          gdGlyphMatrix{1, -1e8, -1e8, 1}}) {
        for (const char32_t code : {U'g', U'H'}) {
            gdGlyphOutline outline;
            ASSERT_TRUE(dc->glyph_outline(code, matrix, outline));
            const gdGlyphMetrics& m = outline.metrics;
            // A size that wrapped round could come out negative or zero.
            EXPECT_GE(m.black_box_x, 1) << matrix.m12 << ' ' << matrix.m21;
            EXPECT_GE(m.black_box_y, 1) << matrix.m12 << ' ' << matrix.m21;
            // Only an axis that the matrix shears must be huge: m12 stretches the width and m21
            // the height. Twenty-five pixels sheared by 1e8 span 2.5 billion, more than an int
            // holds.
            EXPECT_TRUE(matrix.m12 == 0 || m.black_box_x > 1'000'000'000)
                << matrix.m12 << ' ' << matrix.m21 << ": " << m.black_box_x;
            EXPECT_TRUE(matrix.m21 == 0 || m.black_box_y > 1'000'000'000)
                << matrix.m12 << ' ' << matrix.m21 << ": " << m.black_box_y;
        }
    }
}

/// The box of the pixels of one colour.
gdRect box_of(const gdDeviceContext& dc, gdColour colour) {
    // Starts inside out, so the first match sets all four edges. If the colour is nowhere, the
    // right and bottom stay at -1.
    gdRect box{dc.width(), dc.height(), -1, -1};
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x)
            if (dc.pixel(x, y) == colour)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    // Right and bottom are one past the last pixel: a single match at (5, 7) gives 5, 7, 6, 8.
    return box;
}

TEST(Text, StandsOnItsAlignedReferencePoint) {
    const gdColour red = gd_rgb(255, 0, 0);
    auto measure = with_font({"DejaVu Sans", 40});
    gdGlyphOutline h;
    ASSERT_TRUE(measure->glyph_outline(U'H', {}, h));
    const gdFontMetrics metrics = measure->font_metrics();

    // Surface y grows downwards while the glyph's origin is measured upwards, hence the minus. Top
    // alignment puts the baseline an ascent below the point, bottom alignment a descent above it.
    // With an ascent of 31 and an origin of 25, top-aligned ink starts at 100 + 31 - 25 = 106.
    const struct {
        int align;
        gdPoint top_left; // of the H's black box, for text at (100, 100)
    } cases[] = {
        {gdALIGN_LEFT | gdALIGN_BASELINE, {100 + h.metrics.origin.x, 100 - h.metrics.origin.y}},
        {gdALIGN_LEFT | gdALIGN_TOP,
         {100 + h.metrics.origin.x, 100 + metrics.ascent - h.metrics.origin.y}},
        {gdALIGN_RIGHT | gdALIGN_BOTTOM,
         {100 - h.metrics.cell_inc_x + h.metrics.origin.x,
          100 - metrics.descent - h.metrics.origin.y}},
        {gdALIGN_CENTRE | gdALIGN_BASELINE,
         {100 - h.metrics.cell_inc_x / 2 + h.metrics.origin.x, 100 - h.metrics.origin.y}},
    };
    for (const auto& [align, top_left] : cases) {
        // A fresh surface for each case, as ink from the one before would widen the box.
        auto dc = with_font({"DejaVu Sans", 40});
        ASSERT_TRUE(dc->text_align(align));
        ASSERT_TRUE(dc->text_colour(red));
        dc->transparent_background(true);
        ASSERT_TRUE(dc->text_out(100, 100, u"H"));
        const gdRect box = box_of(*dc, red);
        EXPECT_NEAR(box.left, top_left.x, 1) << align;
        EXPECT_NEAR(box.top, top_left.y, 1) << align;
        EXPECT_NEAR(box.bottom - box.top, h.metrics.black_box_y, 1) << align;
        EXPECT_NEAR(box.right - box.left, h.metrics.black_box_x, 1) << align;
    }
    auto dc = with_font({"DejaVu Sans", 40});
    EXPECT_FALSE(dc->text_align(4));
    EXPECT_FALSE(dc->text_colour(0x01000000));
}

TEST(Text, TurnsWithTheEscapementAndPaintsItsCellsUnlessTransparent) {
    const gdColour red = gd_rgb(255, 0, 0);
    auto upright = with_font({"Liberation Sans", 30});
    upright->text_colour(red);
    upright->transparent_background(true);
    upright->text_out(20, 20, u"HHHH");
    const gdRect along = box_of(*upright, red);

    // A quarter turn counterclockwise: the text climbs from its reference point.
    auto turned = with_font({"Liberation Sans", 30, 900, 900});
    turned->text_colour(red);
    turned->transparent_background(true);
    turned->text_align(gdALIGN_LEFT | gdALIGN_BASELINE);
    turned->text_out(150, 180, u"HHHH");
    const gdRect up = box_of(*turned, red);
    // The turn swaps the extents: the length of the upright line becomes the height here.
    EXPECT_NEAR(up.bottom - up.top, along.right - along.left, 1);
    EXPECT_NEAR(up.right - up.left, along.bottom - along.top, 1);
    // The baseline now runs up the column at 150 with the letters' tops to its left. The bottom
    // edge is exclusive, so ink on row 180 gives 181.
    EXPECT_LE(up.right, 150);
    EXPECT_LE(up.bottom, 181);

    // Opaque text whitens its cells: over black, the cell shows apart from the letters.
    auto opaque = with_font({"Liberation Sans", 30});
    opaque->fill_rect({0, 0, 300, 200}, 0);
    opaque->text_colour(red);
    opaque->text_out(20, 20, u"HH");
    // The surface is black and the letters are red, so white can come only from the painted cells.
    const gdRect cell = box_of(*opaque, gd_rgb(255, 255, 255));
    EXPECT_EQ(cell.top, 20);
    EXPECT_EQ(cell.left, 20);
    EXPECT_EQ(cell.bottom - cell.top, 30);
}

TEST(Text, OrientationTurnsTheCharactersOnlyInTheAdvancedMode) {
    for (const int mode : {gdGRAPHICS_COMPATIBLE, gdGRAPHICS_ADVANCED}) {
        auto dc = with_font({"DejaVu Sans", 40, 0, 900});
        dc->graphics_mode(mode);
        gdGlyphOutline l;
        ASSERT_TRUE(dc->glyph_outline(U'l', {}, l)); // a tall thin stroke
        const bool lying = l.metrics.black_box_x > l.metrics.black_box_y;
        // The escapement is 0 and the orientation 900, so the stroke lies down only where the mode
        // heeds the orientation by itself.
        EXPECT_EQ(lying, mode == gdGRAPHICS_ADVANCED) << mode;
        EXPECT_GT(l.metrics.cell_inc_x, 0) << "the escapement alone sets the advance";
    }
}

TEST(Text, GlyphsBeyondCairosRangeDrawWhatFallsOnTheSurface) {
    const gdColour red = gd_rgb(255, 0, 0), black = gd_rgb(0, 0, 0);
    // Draws one H on a fresh black surface and counts the pixels still black, so 300 * 200 means
    // that nothing was touched.
    const auto drawn = [&](int height, int x, int y, bool transparent, int align) {
        auto dc = with_font({"DejaVu Sans", height});
        dc->fill_rect({0, 0, 300, 200}, black);
        dc->text_colour(red);
        dc->text_align(align);
        dc->transparent_background(transparent);
        EXPECT_TRUE(dc->text_out(x, y, u"H"));
        int left_black = 0;
        for (int j = 0; j < dc->height(); ++j)
            for (int i = 0; i < dc->width(); ++i)
                left_black += dc->pixel(i, j) == black;
        return left_black;
    };
    // Wholly off the surface, an H leaves it as it was.
    const struct {
        // Each cell misses the surface entirely. The last is a billion high but starts two billion
        // above, so it ends a billion short.
        int height, x, y;
    } away[] = {{50'000'000, 25'000'000, 25'000'000},
                {100'000'000, -25'000'000, 50'000'000},
                {1'000'000'000, 25'000'000, 25'000'000},
                {1'000'000'000, -2'000'000'000, -2'000'000'000}};
    // Opaque text paints its cell too, so the background must stay off the surface as well as the
    // letter.
    for (const auto& [height, x, y] : away)
        for (const bool transparent : {true, false})
            EXPECT_EQ(drawn(height, x, y, transparent, gdALIGN_LEFT | gdALIGN_TOP), 300 * 200)
                << height << ' ' << x << ',' << y << ' ' << transparent;

    // The surface inside the left stem of a huge H is all red.
    constexpr int height = 50'000'000;
    gdGlyphOutline h;
    ASSERT_TRUE(with_font({"DejaVu Sans", height})->glyph_outline(U'H', {}, h));
    // Puts the surface's left edge a twentieth of the box inside the H, which must be less than
    // the stem's width. With an origin of 2 million and a box of 24 million, x is -3.2 million.
    const int x = -(h.metrics.origin.x + h.metrics.black_box_x / 20);
    // The baseline lies half the letter's height below the surface's top, so the surface sits
    // midway up the stem.
    const int y = h.metrics.black_box_y / 2;
    auto dc = with_font({"DejaVu Sans", height});
    dc->text_colour(red);
    dc->transparent_background(true);
    dc->text_align(gdALIGN_LEFT | gdALIGN_BASELINE);
    EXPECT_TRUE(dc->text_out(x, y, u"H"));
    const gdRect box = box_of(*dc, red);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 300);
    EXPECT_EQ(box.bottom, 200);
}

TEST(Fonts, NoneOutliveTheirLastHolderEvenWhenCallsFail) {
    // Compared with a count taken here and not with zero, so objects held elsewhere do not matter.
    const int before = gdObject::live();
    {
        auto dc = gdDeviceContext::create(50, 50);
        dc->select_font(gdFont::create({"DejaVu Sans", 12}));
        // Never restored, so the context must release what it saved as well as its current font
        // when it goes.
        dc->save();
        dc->select_font(gdFont::create({"Nowhere At All", 12}));
        gdGlyphOutline outline;
        EXPECT_FALSE(dc->glyph_outline(U'\U0010FFFD', {}, outline));
        EXPECT_EQ(gdDeviceContext::create(-1, 5), nullptr);
        EXPECT_TRUE(dc->text_out(0, 0, u"x"));
        // Shows that the counter does move, without which the equality below would prove nothing.
        EXPECT_GT(gdObject::live(), before);
    }
    EXPECT_EQ(gdObject::live(), before);
}

} // namespace
