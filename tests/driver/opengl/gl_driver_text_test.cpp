/*
 * Draws markers and annotation text through the GL driver and compares the lit pixels of the
 * window with the bitmaps in gsOGLFontDefs or with sizes counted by hand. The two fixtures supply
 * the expected sets: one decodes marker glyphs and shifts them to a point, the other places text
 * glyphs by their origin. A test sets attributes on the shared `driver` inside a frame, draws, and
 * reads the pixels back with lit() or lit_in() before driver.end(). Rows count upwards, in the
 * glyph bitmaps as in the window.
 */
#include "driver/opengl/gl_scene.h"

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/system/system.h>

#include <memory>

namespace {

class GLMarkers : public GLScene {
protected:
    // Sets white as the colour too, so a test that wants another one has to set it after this
    // call.
    void markers(qvMarkerSymbol type, double pixels) {
        driver.marker_type(qvMarkerType(type));
        driver.marker_scale(qvMarkerScale(pixels));
        driver.marker_colour(gsColour(1, 1, 1));
    }

    /// The lit pixels of the glyph, in the glyph's own rows and columns.
    static std::set<Pixel> glyph_pixels(const unsigned char* glyph, int size) {
        // A row takes 4 bytes whatever the size of the glyph, and the leftmost pixel is the
        // highest bit of its byte. In a 13-pixel glyph, column 9 of row 2 is in byte 4 * 2 + 1 = 9
        // under the mask 0x80 >> 1 = 0x40.
        std::set<Pixel> pixels;
        for (int r = 0; r < size; ++r)
            for (int x = 0; x < size; ++x)
                if (glyph[4 * r + x / 8] & (0x80 >> (x % 8)))
                    pixels.emplace(x, r);
        return pixels;
    }

    static std::set<Pixel> moved(const std::set<Pixel>& pixels, int dx, int dy) {
        std::set<Pixel> out;
        for (const auto& [x, y] : pixels)
            out.emplace(x + dx, y + dy);
        return out;
    }
};

TEST_F(GLMarkers, EveryGlyphOfEverySizeIsCentredOnItsPoint) {
    // The place of a size in this list is the index of its font, both for select_font() and in
    // what marker_font_index() reports, so the order matters.
    const int sizes[] = {7, 9, 13, 19};
    gsOGLFontDefs fonts(qvOGL_FONT_TYPE_MARKERS);
    for (int font = 0; font < 4; ++font) {
        const int size = sizes[font];
        fonts.select_font(font);
        for (int type = 1; type < qvMAX_MARKER_SYMBOL; ++type) {
            // A square is drawn as a filled block and not from the font; the next test covers it.
            if (type == qvMARKER_SQUARE)
                continue;
            begin();
            markers(qvMarkerSymbol(type), size);
            driver.markers3d(qvMarkers(centre(30, 20)));
            EXPECT_EQ(driver.marker_font_index(), font);
            const std::set<Pixel> drawn = lit();
            // The sizes are odd, so each cell has a middle pixel. Size 13 gives 6, and the cell
            // covers columns 24 to 36 and rows 14 to 26 around (30, 20).
            const int half = (size - 1) / 2;
            // The glyph's cell, with its middle pixel on the point.
            EXPECT_EQ(drawn, moved(glyph_pixels(fonts.get_character(char(type)), size), 30 - half,
                                   20 - half))
                << size << ' ' << type;
            // The comparison above takes its glyph from the same font, so it can't tell whether
            // the glyph sits in the middle of its cell. The sums can: a 7-pixel glyph centred on
            // row 20 reaches from 17 to 23, which add up to 40.
            const auto [x0, y0, x1, y1] = bounds(drawn);
            EXPECT_EQ(y0 + y1, 40) << size << ' ' << type;
            if (type != qvMARKER_ARROW)
                EXPECT_EQ(x0 + x1, 60) << size << ' ' << type;
            else // the arrow points at the right edge of its cell
                EXPECT_EQ(x1, 30 + half) << size;
            driver.end();
        }
    }
}

TEST_F(GLMarkers, DotsSquaresAndSmallMarkersArePoints) {
    struct Case {
        qvMarkerSymbol type;
        double pixels;
        int side; // of the square of lit pixels; 0 for a glyph
    };
    // The sizes lie on both sides of the limit where a block gives way to a glyph, and the limit
    // depends on the type: a circle is still a block at 5 and a glyph at 6, while a cross changes
    // between 2.9 and 3. A dot stays one pixel even when 13 are asked for.
    const Case cases[] = {
        {qvMARKER_DOT, 13, 1},   {qvMARKER_SQUARE, 5, 5}, {qvMARKER_SQUARE, 9, 9},
        {qvMARKER_CIRCLE, 5, 5}, {qvMARKER_CIRCLE, 6, 0}, {qvMARKER_CROSS, 2.9, 3},
        {qvMARKER_CROSS, 3, 0},
    };
    for (const Case& c : cases) {
        begin();
        markers(c.type, c.pixels);
        driver.markers3d(qvMarkers(centre(30, 20)));
        const std::set<Pixel> drawn = lit();
        const auto [x0, y0, x1, y1] = bounds(drawn);
        if (c.side) {
            const int half = c.side / 2;
            // The count and the bounds together prove a filled square: 25 pixels within columns 28
            // to 32 and rows 18 to 22 leave no hole.
            EXPECT_EQ(drawn.size(), std::size_t(c.side * c.side)) << c.type << ' ' << c.pixels;
            EXPECT_EQ(bounds(drawn),
                      (std::array<int, 4>{30 - half, 20 - half, 30 + half, 20 + half}))
                << c.type << ' ' << c.pixels;
        } else {
            // A glyph of the 7-pixel font, which is not filled.
            EXPECT_EQ(x1 - x0, 6) << c.type << ' ' << c.pixels;
            // The glyph is 7 columns wide, and a filled block of that side would have 7 * 7 = 49
            // pixels.
            EXPECT_LT(drawn.size(), 49u) << c.type << ' ' << c.pixels;
        }
        driver.end();
    }
}

TEST_F(GLMarkers, ChooseTheirFontAgainOnlyWhenTheScaleChanges) {
    begin();
    markers(qvMARKER_CROSS, 12.9); // taken as 12, nearest the 13-pixel font
    driver.markers3d(qvMarkers(centre(10, 10)));
    EXPECT_EQ(driver.marker_font_index(), 2);
    EXPECT_EQ(driver.the_hm_font_info.width, 13);
    markers(qvMARKER_CROSS, 12.9);
    // The number is the same as before and only the unit differs, so comparing the number alone
    // would wrongly keep font 2. The new size is beyond the largest font, which is then the one
    // taken.
    driver.marker_scale(qvMarkerScale(12.9, qvA_CHAR_HEIGHT_UNITS_MM)); // 51.6 pixels
    driver.markers3d(qvMarkers(centre(10, 10)));
    EXPECT_EQ(driver.marker_font_index(), 3);
    driver.end();
}

TEST_F(GLMarkers, DrawEveryPointOfEveryKindOfMarkerListInTheMarkerColour) {
    const std::vector<giPoint3> points = {centre(8, 8),   centre(20, 8),  centre(32, 8),
                                          centre(44, 8),  centre(56, 8),  centre(8, 30),
                                          centre(20, 30), centre(32, 30), centre(44, 30)};
    auto floats = std::make_shared<giFloatArray3coPageArr>(2);
    // This entry stands at index 0, ahead of the points; the 1 given to qvFloatPolymark3 below
    // starts the drawing after it.
    floats->append({500, 500, 0});
    for (const giPoint3& p : points)
        floats->append({float(p.x), float(p.y), float(p.z)});
    // Draws in a frame of its own with green markers and a red line colour. A marker that took the
    // line colour would be lit but not green, and the two counts would differ.
    const auto draw = [&](auto&& how) {
        begin();
        markers(qvMARKER_X, 9);
        driver.marker_colour(gsColour(0, 1, 0));
        driver.line_colour(gsColour(1, 0, 0));
        how();
        const std::set<Pixel> green = lit_in({0, 255, 0});
        EXPECT_EQ(lit().size(), green.size());
        // Afterwards GL holds the line colour again.
        double rgba[4] = {};
        glGetDoublev(GL_CURRENT_COLOR, rgba);
        EXPECT_EQ(rgba[0], 1.0);
        EXPECT_EQ(rgba[1], 0.0);
        driver.end();
        return green;
    };
    const std::set<Pixel> one_by_one = draw([&] {
        for (const giPoint3& p : points)
            driver.markers3d(qvMarkers(p));
    });
    // The points are at least 12 pixels apart and a glyph reaches 4 to each side, so no two
    // overlap and the counts add up: 9 * 17 = 153.
    EXPECT_EQ(one_by_one.size(), points.size() * 17); // the 9-pixel x has 17 pixels
    EXPECT_EQ(draw([&] { driver.polymark3(qvFloatPolymark3(floats, 1)); }), one_by_one);
    EXPECT_EQ(draw([&] {
                  // The nine points are split over two pages, 0 to 4 and 5 to 8, which together
                  // must light the same pixels as the single calls.
                  driver.polymark3_page(qvFIRST_PAGE, &points[0], 5);
                  driver.polymark3_page(qvLAST_PAGE, &points[5], 4);
              }),
              one_by_one);
}

TEST_F(GLMarkers, AndTextAreBlackWhenWhiteOnAWhiteBackground) {
    // Both the markers and the text below ask for white, which would not show on this background,
    // so the driver has to turn them black.
    driver.white_background(1);
    begin();
    markers(qvMARKER_CROSS, 7);
    driver.markers3d(qvMarkers(centre(10, 10)));
    driver.text_colour(gsColour(1, 1, 1));
    driver.annotation_text3d(qvAnnotationText(centre(20, 20), "-"));
    // A cross of 13 pixels and a dash of 6, the rest cleared to white.
    EXPECT_EQ(lit_in({0, 0, 0}).size(), 13u + 6u);
    // Together with the 19 black pixels this accounts for the whole window, so no pixel has a
    // third colour.
    EXPECT_EQ(lit_in({255, 255, 255}).size(), std::size_t(width * height - 19));
    driver.end();
}

TEST_F(GLMarkers, HandSoftwarePrecisionToTheSoftwarePath) {
    begin();
    markers(qvMARKER_CROSS, 9);
    driver.marker_precision(qvMarkerPrecision(qvSOFTWARE_MARKER_PRECISION));
    // Without a font the software path can only report an error and draw nothing. The error thus
    // shows that the bitmap font was not used instead.
    driver.set_marker_font(nullptr);
    driver.markers3d(qvMarkers(centre(10, 10)));
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_NO_SOFTWARE_MARKER_FONT});
    EXPECT_TRUE(lit().empty());
    driver.end();
}

class GLAnnotationText : public GLScene {
protected:
    /// The glyph of the text font drawn with its origin at the pixel.
    static std::set<Pixel> glyph_at(char code, int x, int y) {
        gsOGLFontDefs text(qvOGL_FONT_TYPE_TEXT);
        text.select_font(0);
        const unsigned char* glyph = text.get_character(code);
        // The cell is 8 columns by 13 rows, so the first byte of each 4-byte row holds all of it.
        // The origin is two rows above the bottom of the cell: with y = 20 the rows run from 18 to
        // 30.
        std::set<Pixel> pixels;
        for (int r = 0; r < 13; ++r)
            for (int c = 0; c < 8; ++c)
                if (glyph[4 * r] & (0x80 >> c))
                    pixels.emplace(x + c, y - 2 + r);
        return pixels;
    }
};

TEST_F(GLAnnotationText, WritesTenPixelsACharacterFromItsPoint) {
    begin();
    driver.text_colour(gsColour(1, 1, 1));
    // The character of code 233 has no glyph and shows as an asterisk.
    const char text[] = {'A', 'b', char(233), 0};
    driver.annotation_text3d(qvAnnotationText(centre(5, 20), text));
    // The origins are 10 pixels apart and the cells 8 wide, so the glyphs share no pixel and the
    // merged set loses none.
    std::set<Pixel> wanted = glyph_at('A', 5, 20);
    wanted.merge(glyph_at('b', 15, 20));
    wanted.merge(glyph_at('*', 25, 20));
    EXPECT_EQ(lit(), wanted);
    driver.end();
}

TEST_F(GLAnnotationText, DrawsTheLeaderInTheLineColourThenTheTextInItsOwn) {
    begin();
    driver.line_colour(gsColour(1, 0, 0));
    driver.text_colour(gsColour(0, 1, 0));
    driver.annotation_text_style(qvATextStyle(qvA_TEXT_CONNECTED));
    // An offset is a part of NPC, whose side of 2 spans the 64 pixels across and 48 up here:
    // (0.25, 0.125) moves the text by (16, 6) pixels.
    driver.annotation_text3d(qvAnnotationText(centre(10, 10), {0.25, 0.125, 0}, "H"));
    const std::set<Pixel> red = lit_in({255, 0, 0});
    const std::set<Pixel> green = lit_in({0, 255, 0});
    // The leader runs 16 columns across and 6 rows up, with one pixel to a column. GL leaves out
    // the end pixel of a line, so it stops at column 25, where its height of 10 + 15 * 6 / 16 =
    // 15.6 rounds to row 16. Column 26 is left to the text.
    EXPECT_EQ(red.size(), 16u);
    EXPECT_EQ(bounds(red), (std::array<int, 4>{10, 10, 25, 16}));
    const std::set<Pixel> text = glyph_at('H', 26, 16);
    EXPECT_EQ(green, text);
    double rgba[4] = {};
    glGetDoublev(GL_CURRENT_COLOR, rgba);
    EXPECT_EQ(rgba[0], 1.0);

    // Not connected: the text alone.
    driver.erase(device_box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    driver.annotation_text_style(qvATextStyle(qvA_TEXT_NOT_CONNECTED));
    driver.annotation_text3d(qvAnnotationText(centre(10, 10), {0.25, 0.125, 0}, "H"));
    EXPECT_EQ(lit(), text);
    driver.end();
}

TEST_F(GLAnnotationText, GoesToTheSoftwarePathWithAFontAndStrokePrecision) {
    begin();
    driver.text_colour(gsColour(1, 1, 1));
    driver.set_text_font(qvS::text_font(0));
    driver.text_precision(qvTextPrecision(qvSTROKE_PRECISION));
    driver.char_height(qvACharHeight(30, qvA_CHAR_HEIGHT_UNITS_PIXELS));
    // These fields are set directly on the driver and give upright text that runs to the right
    // from its point.
    driver.the_a_path = qvPATH_RIGHT;
    driver.the_a_h_alignment = qvH_ALIGN_NORMAL;
    driver.the_a_v_alignment = qvV_ALIGN_NORMAL;
    driver.the_a_upvector = giVector2(0, 1);
    driver.annotation_text3d(qvAnnotationText(centre(5, 10), "H"));
    // Stroked, the H is as high as asked, far more than the bitmap's 11 rows.
    const auto [x0, y0, x1, y1] = bounds(lit());
    EXPECT_GT(y1 - y0, 20);
    driver.set_text_font(nullptr);
    driver.end();
}

} // namespace
