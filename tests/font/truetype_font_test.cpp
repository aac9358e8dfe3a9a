/*
 * Checks TrueType text fonts against the font files themselves: outlines, advances, kerning and
 * vertical measures from qvTextFont are compared with what FontFile reads through FreeType. The
 * two sides use different units, so file values are divided by the height of the file's own H,
 * which the text font makes 1. Later tests compare the count of live gdObject instances around
 * font work, look into device bitmaps, and hold gsTextHeightMap to letter heights measured on a
 * device context.
 */
#include "driver/gdi/gdi_scene.h"
#include "support/font_file.h"
#include "support/open_library.h"

#include <qvs/font/text_height_map.h>

#include <cmath>
#include <sstream>

namespace {

using TrueTypeFonts = OpenLibrary;

qvHandle<qvTextFont> truetype(const char* face, int stick = 0) {
    return qvHandle<qvTextFont>(new qvTextFont(qvFONT_TRUETYPE, face, nullptr, 0, 0, stick));
}

/// The box of a glyph's outline, polygonised finely.
giBox2 outline_box(qvCharacter& glyph) {
    giBox2 box;
    const qvMultiline* outline = glyph.outline(qvDO_REGENERATE_CURVE, 1e-4, 100000);
    for (int i = 0; outline && i < outline->size(); ++i)
        for (const giPoint3& p : (*outline)[i].points())
            box.merge(p.xy());
    return box;
}

// A segment without a polyline is read as a Bézier curve with no further check, so it must have
// one of the two, with at least one point.
giPoint3 first_point(const qvContourSegment& segment) {
    return segment.polyline() ? segment.polyline()->points().front()
                              : segment.bezier()->points().front();
}
giPoint3 last_point(const qvContourSegment& segment) {
    return segment.polyline() ? segment.polyline()->points().back()
                              : segment.bezier()->points().back();
}

/// Every segment starts where the one before ended; closed contours end where they start.
void expect_joined(const qvCharacter& glyph, bool closed, int code) {
    for (int c = 0; c < glyph.num_contours(); ++c) {
        const qvContour& contour = glyph.contour(c);
        // An ASSERT in a helper leaves only the helper; the calling test goes on. It has to come
        // first, because the gap below reads segment num_segments() - 1, which would be -1 for an
        // empty contour.
        ASSERT_GT(contour.num_segments(), 0) << code;
        for (int s = 1; s < contour.num_segments(); ++s)
            EXPECT_LT(first_point(contour.contour_segment(s))
                          .distance(last_point(contour.contour_segment(s - 1))),
                      1e-9)
                << code << " contour " << c << " segment " << s;
        const double gap = last_point(contour.contour_segment(contour.num_segments() - 1))
                               .distance(first_point(contour.contour_segment(0)));
        if (closed) {
            EXPECT_LT(gap, 1e-9) << code;
        }
        for (int s = 0; s < contour.num_segments(); ++s) {
            if (contour.contour_segment(s).type() == qvCT_QSPLINE) {
                EXPECT_EQ(contour.contour_segment(s).bezier()->num_points(), 3);
            }
        }
    }
}

TEST_F(TrueTypeFonts, MakeTheCapitalHOneUnitHighAndMeasureAsTheFontFilesSay) {
    for (const auto& [name, path] : installed_faces) {
        const FontFile file(path);
        ASSERT_TRUE(file.loaded());
        const qvHandle<qvTextFont> font = truetype(name);
        ASSERT_EQ(font->status(), qvFONT_OK) << name;
        EXPECT_EQ(font->height(), 1.0);
        EXPECT_EQ(font->base(), 0.0);

        const FT_BBox h = file.box('H');
        // Dividing by the H turns file units into text font units. If the H were 1400 units high,
        // an advance of 700 would be expected as 0.5.
        const double unit = h.yMax - h.yMin;
        const giBox2 h_box = outline_box(*font->character('H'));
        EXPECT_NEAR(h_box.min.y, 0, 1e-3) << name;
        EXPECT_NEAR(h_box.max.y, 1, 1e-3) << name;
        EXPECT_NEAR(font->top(), file.ascent / unit, 3e-3) << name;
        // `cell` is the full height from top to bottom, so the difference is a negative depth
        // below the baseline: ascent 900, cell 1150 and an H of 700 give -250 / 700, about -0.357.
        EXPECT_NEAR(font->bottom(), (file.ascent - file.cell) / unit, 3e-3) << name;

        for (const char32_t code : {U'H', U'a', U'g', U'W', U'o', U'1', U'\u00e9', U'&'}) {
            const double advance = file.metrics(code).horiAdvance / unit;
            EXPECT_NEAR(font->char_width(static_cast<int>(code)), advance, 3e-3)
                << name << ' ' << static_cast<int>(code);
            const FT_BBox own = file.box(code);
            qvCharacter* glyph = font->character(static_cast<int>(code));
            ASSERT_NE(glyph, nullptr);
            expect_joined(*glyph, true, static_cast<int>(code));
            const giBox2 box = outline_box(*glyph);
            EXPECT_NEAR(box.min.x, own.xMin / unit, 3e-3) << name << ' ' << int(code);
            EXPECT_NEAR(box.max.x, own.xMax / unit, 3e-3) << name << ' ' << int(code);
            EXPECT_NEAR(box.min.y, own.yMin / unit, 3e-3) << name << ' ' << int(code);
            EXPECT_NEAR(box.max.y, own.yMax / unit, 3e-3) << name << ' ' << int(code);
        }

        ASSERT_NE(font->get_kerning(), nullptr) << name;
        // Counts the pairs that the file itself kerns. Without the minimum of 3 below, a face with
        // no kerning would compare zero with zero and prove nothing.
        int kerned = 0;
        for (const auto& [left, right] : {std::pair{u'A', u'V'},
                                          {u'T', u'o'},
                                          {u'L', u'T'},
                                          {u'V', u'a'},
                                          {u'Y', u'o'},
                                          {u'H', u'H'}}) {
            const int own = file.kerning(left, right);
            kerned += own != 0;
            EXPECT_NEAR(font->get_kerning()->find_offset(left, right), own / unit, 2e-3)
                << name << ' ' << char(left) << char(right);
        }
        EXPECT_GE(kerned, 3) << name;
    }
}

TEST_F(TrueTypeFonts, GiveTheSpaceAnAdvanceAndNoContours) {
    const FontFile file(installed_faces[0].file);
    const FT_BBox h = file.box('H');
    const qvHandle<qvTextFont> font = truetype(installed_faces[0].face);
    qvCharacter* space = font->character(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->num_contours(), 0);
    // The cast matters: the FreeType values are integers, and a plain division would cut an
    // advance smaller than the H to 0.
    EXPECT_NEAR(font->char_width(' '), file.metrics(' ').horiAdvance / double(h.yMax - h.yMin),
                3e-3);
}

TEST_F(TrueTypeFonts, KeepTheWidestAdvanceAsTheFixedWidth) {
    const FontFile file("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
    const FT_BBox h = file.box('H');
    const double advance = file.metrics('M').horiAdvance / double(h.yMax - h.yMin);
    const qvHandle<qvTextFont> mono = truetype("Liberation Mono");
    ASSERT_EQ(mono->status(), qvFONT_OK);
    EXPECT_FALSE(mono->is_proportional());
    EXPECT_NEAR(mono->fixed_width(), advance, 3e-3);
    EXPECT_DOUBLE_EQ(mono->max_char_width(), mono->fixed_width());

    const qvHandle<qvTextFont> sans = truetype("Liberation Sans");
    EXPECT_TRUE(sans->is_proportional());
    // A proportional face has a fixed width too: the largest advance among its characters, which
    // the W cannot exceed.
    EXPECT_DOUBLE_EQ(sans->max_char_width(), sans->fixed_width());
    EXPECT_GE(sans->max_char_width(), sans->char_width('W'));
}

TEST_F(TrueTypeFonts, ReadCodesAboveTheFirstPageWhenFirstAskedFor) {
    const FontFile file(installed_faces[0].file);
    const FT_BBox h = file.box('H');
    const qvHandle<qvTextFont> font = truetype(installed_faces[0].face);
    // The number of glyphs read up front is only a base: the first request for 0x416 adds one
    // entry, the second must return the same pointer and add none.
    const int read = font->glyphs().nelements();
    EXPECT_EQ(font->glyphs().find(0x416), nullptr);

    qvCharacter* zhe = font->character(0x416); // a Cyrillic letter
    ASSERT_NE(zhe, nullptr);
    EXPECT_EQ(font->glyphs().nelements(), read + 1);
    EXPECT_EQ(font->character(0x416), zhe);
    EXPECT_EQ(font->glyphs().nelements(), read + 1);
    expect_joined(*zhe, true, 0x416);
    EXPECT_NEAR(font->char_width(0x416), file.metrics(0x416).horiAdvance / double(h.yMax - h.yMin),
                3e-3);

    // A code that the face lacks is asked for again, and stays missing.
    ASSERT_EQ(FT_Get_Char_Index(file.face, 0xE123), 0u);
    EXPECT_EQ(font->character(0xE123), nullptr);
    EXPECT_EQ(font->char_width(0xE123), 0.0);
    // FreeType gives index 0 for a code without a glyph, as asserted above. The failed lookups
    // must leave no entry in the table, so the count stays.
    EXPECT_EQ(font->glyphs().nelements(), read + 1);
}

TEST_F(TrueTypeFonts, LeaveTheContoursOfStickFontsOpenOnEveryPage) {
    const qvHandle<qvTextFont> closed = truetype("DejaVu Sans");
    const qvHandle<qvTextFont> stick = truetype("DejaVu Sans", 1);
    for (const int code : {int('H'), int('o'), 0x416}) {
        qvCharacter* open_glyph = stick->character(code);
        qvCharacter* closed_glyph = closed->character(code);
        ASSERT_NE(open_glyph, nullptr);
        ASSERT_EQ(open_glyph->num_contours(), closed_glyph->num_contours());
        expect_joined(*open_glyph, false, code);
        // A closed contour ends with a segment back to its first point. A stick font leaves that
        // one out, so 4 segments when closed become 3 here.
        for (int c = 0; c < open_glyph->num_contours(); ++c)
            EXPECT_EQ(open_glyph->contour(c).num_segments() + 1,
                      closed_glyph->contour(c).num_segments())
                << code;
    }
}

TEST_F(TrueTypeFonts, AreNotFoundWhenTheDeviceGivesAnotherFace) {
    // The device puts another face in place of an unknown or empty name.
    for (const char* name : {"No Such Face Anywhere", ""}) {
        const qvHandle<qvTextFont> missing = truetype(name);
        EXPECT_EQ(missing->status(), qvFONT_NOT_FOUND) << '"' << name << '"';
        // Exactly one error for each name: the second round would see two codes if take() did not
        // also empty the list.
        EXPECT_EQ(errors.take(), std::vector<int>{qvERR_FONT_FILE_NOT_FOUND});
    }

    // A name too long for the device is taken by the family it starts with.
    const qvHandle<qvTextFont> long_name = truetype("DejaVu Sans, as on the old drawings");
    EXPECT_EQ(long_name->status(), qvFONT_OK);
    EXPECT_NE(long_name->character('H'), nullptr);
}

TEST_F(TrueTypeFonts, LeaveNoDeviceObjectsBehind) {
    // A baseline, as other objects may be alive already. It is compared while both fonts still
    // exist, since a font must not hold device objects between calls, and again after they are
    // gone.
    const int live = gdObject::live();
    {
        const qvHandle<qvTextFont> font = truetype("Liberation Serif");
        font->character(0x3A9); // a Greek letter
        const qvHandle<qvTextFont> missing = truetype("No Such Face Anywhere");
        errors.take();
        EXPECT_EQ(gdObject::live(), live);
    }
    EXPECT_EQ(gdObject::live(), live);
}

class TrueTypeBitmaps : public GDIScene {};

TEST_F(TrueTypeBitmaps, ComeFromTheDeviceOnlyForTrueTypeTextFonts) {
    const qvHandle<qvTextFont> font = truetype("Liberation Sans");
    const qvHandle<qvTextFont> stick = truetype("Liberation Sans", 1);
    const int live = gdObject::live();
    int width = 0, height = 0, x = 0, y = 0, nbytes = 0;
    const char* bits = font->bitmap(renderer.get(), 'T', 20, width, height, x, y, nbytes, 0);
    ASSERT_NE(bits, nullptr);
    EXPECT_LE(height, 20);
    EXPECT_GE(height, 18);
    // Rows are padded to whole 32-bit words: a width of 20 gives (20 + 31) / 32 * 4 = 4 bytes, a
    // width of 33 gives 8.
    const int stride = (width + 31) / 32 * 4;
    EXPECT_EQ(nbytes, stride * height);
    // Turned upside down: the bar of the T comes last.
    const auto row_bits = [&](int row) {
        int count = 0;
        // std::popcount takes unsigned types only, hence the cast. Padding bits are counted along
        // with the pixels, so set bits there could push the first row over its limit.
        for (int i = 0; i < stride; ++i)
            count += std::popcount(static_cast<unsigned char>(bits[row * stride + i]));
        return count;
    };
    EXPECT_GE(row_bits(height - 1), width - 1);
    EXPECT_LE(row_bits(0), width / 3);
    EXPECT_EQ(gdObject::live(), live);

    // No letter height asks for the largest font that the height map measures.
    ASSERT_NE(font->bitmap(renderer.get(), 'H', 0, width, height, x, y, nbytes, 0), nullptr);
    {
        // The block ends before the next count of live objects, so that this context and its font
        // are gone by then.
        const auto largest = gdDeviceContext::create(1, 1);
        largest->select_font(gdFont::create({"Liberation Sans", 500}));
        gdGlyphBitmap h;
        ASSERT_TRUE(largest->glyph_bitmap(U'H', {}, h));
        EXPECT_EQ(height, h.metrics.black_box_y);
    }
    EXPECT_EQ(gdObject::live(), live);

    EXPECT_EQ(stick->bitmap(renderer.get(), 'T', 20, width, height, x, y, nbytes, 0), nullptr);
    qvHandle<qvTestWindow> elsewhere(new qvTestWindow);
    qvHandle<qvRenderer> image(new qvRenderer(elsewhere.get(), qvIMAGE_DRIVER));
    EXPECT_EQ(font->bitmap(image.get(), 'T', 20, width, height, x, y, nbytes, 0), nullptr);
    EXPECT_EQ(font->select_font(image.get(), 20, 0), 0);
    EXPECT_EQ(gdObject::live(), live);
}

TEST_F(TrueTypeFonts, MapLetterHeightsToTheLargestFontThatFits) {
    auto dc = gdDeviceContext::create(10, 10);
    gsTextHeightMap map("DejaVu Sans", static_cast<void*>(dc.get()));
    map.maximum_text_height(200);
    // Measures the H in pixels without help from the map. The former font is put back because the
    // map works on the same device context.
    const auto letter_of = [&](int text_height) {
        auto font = gdFont::create({"DejaVu Sans", text_height});
        auto previous = dc->select_font(font);
        gdGlyphBitmap glyph;
        EXPECT_TRUE(dc->glyph_bitmap(U'H', {}, glyph));
        dc->select_font(previous);
        return glyph.metrics.black_box_y;
    };
    EXPECT_EQ(map.letter_to_text_height(0), -1);
    EXPECT_EQ(map.letter_to_text_height(-3), -1);
    // The answer must fit while the next size up does not: for a letter of 12, text + 1 has to
    // give an H of at least 13 pixels.
    for (const int letter : {5, 12, 30, 90}) {
        const int text = map.letter_to_text_height(letter);
        EXPECT_LE(letter_of(text), letter) << letter;
        EXPECT_GT(letter_of(text + 1), letter) << letter;
    }
    // 200 is the largest height the map measures. Twice its letter lies outside that range and is
    // estimated in proportion, 2 * 200 = 400, give or take 2. With estimates turned off, even one
    // pixel beyond the range gives -1.
    const int most = letter_of(200);
    EXPECT_EQ(map.letter_to_text_height(most), 200);
    EXPECT_NEAR(map.letter_to_text_height(2 * most), 400, 2);
    map.estimate_large_heights(0);
    EXPECT_EQ(map.letter_to_text_height(most + 1), -1);

    // Font heights are logical units, letters pixels: at 4 pixels a millimetre a hundredth of a
    // millimetre is a 25th of a pixel, and the map comes out as it does in pixels.
    auto metric = gdDeviceContext::create(10, 10, gdRASTER_DISPLAY, 4.0);
    ASSERT_TRUE(metric->map_mode(gdMAP_HIMETRIC));
    gsTextHeightMap in_pixels("DejaVu Sans", static_cast<void*>(dc.get()));
    gsTextHeightMap in_hundredths("DejaVu Sans", static_cast<void*>(metric.get()));
    for (gsTextHeightMap* small : {&in_pixels, &in_hundredths})
        small->maximum_text_height(40);
    for (const int letter : {5, 12, 20})
        EXPECT_EQ(in_hundredths.letter_to_text_height(letter),
                  in_pixels.letter_to_text_height(letter))
            << letter;

    std::ostringstream out;
    out << map;
    // With a start position of 0, rfind can match only at the beginning of the text, which makes
    // this a test for a prefix.
    EXPECT_EQ(out.str().rfind("gsTextHeightMap {\n face name DejaVu Sans\n", 0), 0u);
    EXPECT_NE(out.str().find("letter height, text height \n1  ,  "), std::string::npos);
}

} // namespace
