/*
 * Checks that software markers are drawn as the strokes of the marker font's glyphs, with the
 * right size, place and orientation. Each test sets the marker fields of the driver, sends points
 * in through one of the marker calls, and compares the recorded segments with those that marker_at
 * builds from the font itself. The paged tests also look at the page ids that were handed on, and
 * the last test at the error numbers. Segments and pages accumulate in the driver, so a test that
 * draws repeatedly clears them in between.
 */
#include "driver/character_driver.h"

#include <qvs/element/marker_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/geometry/angle.h>

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

using testing::ElementsAre;

namespace {

class SoftwareMarkers : public CharacterTest {
protected:
    // The common starting point is a cross 20 world units high; the tests change only the fields
    // they are about.
    SoftwareMarkers() {
        driver.the_m_precision = qvSOFTWARE_MARKER_PRECISION;
        driver.the_m_type = qvMARKER_CROSS;
        driver.the_m_scale = 20;
        driver.the_m_scale_units = qvA_CHAR_HEIGHT_UNITS_WORLD;
        driver.the_number_hatches = 0;
    }

    /// The strokes of a marker `size` world units high centred on the device point: its cell, the
    /// font's fixed width by one unit, about the point.
    std::vector<DrawnSegment> marker_at(int type, const giPoint3& at, double size) const {
        // Font coordinates run from 0 to 1 in height, so the middle of the cell is subtracted
        // before scaling. With size 20 at y = 150, the cell reaches from 140 to 160.
        return strokes(font, type, [&](const giPoint3& p) {
            return giPoint3(at.x + size * (p.x - font.fixed_width() / 2), at.y + size * (p.y - 0.5),
                            0);
        });
    }

    const qvMarkerFont& font = *qvS::marker_font();
};

TEST_F(SoftwareMarkers, DrawsTheMarkerFontsGlyphOfEachTypeCentredOnItsPoint) {
    driver.the_m_colour = gsColour(0, 0, 1);
    driver.line_style(qvDOTTED_LINE);
    // The loop relies on the symbols from dot to cross-circle having consecutive values. The same
    // number also picks the glyph in marker_at.
    for (int type = qvMARKER_DOT; type <= qvMARKER_CROSS_CIRCLE; ++type) {
        driver.segments.clear();
        driver.the_m_type = static_cast<qvMarkerSymbol>(type);
        driver.markers3d(qvMarkers({200, 150, 0}));
        expect_segments(driver.segments, marker_at(type, {200, 150, 0}, 20), 1e-9, "type");
        expect_drawn_with(gsColour(0, 0, 1), 0.1);
    }
}

TEST_F(SoftwareMarkers, SizesMarkersInPixelsMillimetresNpcAndWorld) {
    // The renderer's 300 rows span the window's 299 units.
    const double per_pixel = 299.0 / 300;
    driver.the_pixels_per_mm = 4;
    // Ten pixels are 10 * 299 / 300, about 9.97 world units, and 2.5 mm at 4 pixels per mm comes
    // to the same. An NPC scale is a fraction of the window's 299 units, so 0.1 gives 29.9.
    const struct {
        double scale;
        qvACharHeightUnits units;
        double world;
    } cases[] = {
        {10, qvA_CHAR_HEIGHT_UNITS_PIXELS, 10 * per_pixel},
        {2.5, qvA_CHAR_HEIGHT_UNITS_MM, 10 * per_pixel},
        {0.1, qvA_CHAR_HEIGHT_UNITS_NPC, 29.9},
        {7, qvA_CHAR_HEIGHT_UNITS_WORLD, 7},
    };
    for (const auto& c : cases) {
        driver.segments.clear();
        driver.the_m_scale = c.scale;
        driver.the_m_scale_units = c.units;
        driver.markers3d(qvMarkers({100, 100, 0}));
        expect_segments(driver.segments, marker_at(qvMARKER_CROSS, {100, 100, 0}, c.world), 1e-9,
                        "units");
    }
}

TEST_F(SoftwareMarkers, MeasuresTheScaleInPixels) {
    driver.window_size({0, 0, 499, 499});
    driver.the_pixels_per_mm = 4;
    camera.view_port({0, 0, 1, 0.4});
    camera.view_window({0, 0, 100, 100});
    driver.camera(&camera);
    // The window is 500 pixels high, so 0.02 NPC is 10 pixels. The view port takes 0.4 of that,
    // 200 pixels for 100 world units, so 5 units are 10 pixels as well. The unit numbered 4 is
    // none of the four named here and must yield 0.
    for (const auto& [scale, units, pixels] : {std::tuple{10.0, qvA_CHAR_HEIGHT_UNITS_PIXELS, 10.0},
                                               {0.02, qvA_CHAR_HEIGHT_UNITS_NPC, 10.0},
                                               {2.5, qvA_CHAR_HEIGHT_UNITS_MM, 10.0},
                                               {5.0, qvA_CHAR_HEIGHT_UNITS_WORLD, 10.0},
                                               {5.0, static_cast<qvACharHeightUnits>(4), 0.0}}) {
        driver.marker_scale(qvMarkerScale(scale, units));
        EXPECT_NEAR(driver.marker_scale_in_pixels(), pixels, 1e-9) << units;
    }
}

TEST_F(SoftwareMarkers, FaceTheViewerUnderTurnedScaledAndMirroredModels) {
    // An arrow would show an unwanted turn or mirroring, which a symmetric cross could hide.
    driver.the_m_type = qvMARKER_ARROW;
    const giXform3 turned_and_scaled =
        giXform3(giXformRotate, giAngle(giAngleDegrees, 30), giAxisZ) *
        giXform3(giXformScale, 3, 3, 3);
    for (const giXform3& modelling : {turned_and_scaled, giXform3(giXformScale, -1, 1, 1)}) {
        driver.segments.clear();
        driver.push_modelling_stack();
        driver.set_modelling(modelling, qvXFORM_REPLACE);
        // Taking the points back through the inverse puts them at the same world positions under
        // every model. With the mirror, x = -100 in the model lands at 100, so any remaining
        // difference comes from the glyph itself.
        const giXform3 back = modelling.inverse();
        // Two markers of one page, the second at the first's point: one frame moves between them.
        const giPoint3 points[] = {back * giPoint3(100, 100, 0), back * giPoint3(250, 120, 0),
                                   back * giPoint3(250, 120, 0)};
        driver.polymark3_page(qvONLY_PAGE, points, 3);
        driver.pop_modelling_stack();
        auto expected = marker_at(qvMARKER_ARROW, {100, 100, 0}, 20);
        // The second and third points coincide and both must be drawn, so three markers are
        // expected in all.
        for (int twice = 0; twice < 2; ++twice) {
            const auto second = marker_at(qvMARKER_ARROW, {250, 120, 0}, 20);
            expected.insert(expected.end(), second.begin(), second.end());
        }
        expect_segments(driver.segments, expected, 1e-9, "modelled");
    }
}

TEST_F(SoftwareMarkers, HandsPagedPointsOverOnceEach) {
    // Built with 2, the polymark keeps four points to a page, so the ten points come as 4, 4 and
    // 2.
    qvPolymark3 polymark(2);
    std::vector<giPoint3> points;
    for (int i = 0; i < 10; ++i)
        points.emplace_back(20 + 30 * i, 40 + 20 * i, 0);
    for (const giPoint3& p : points)
        polymark.array()->append(p);
    driver.polymark3(polymark);
    EXPECT_THAT(driver.pages, ElementsAre(qvFIRST_PAGE, qvMIDDLE_PAGE, qvLAST_PAGE));
    std::vector<DrawnSegment> expected;
    for (const giPoint3& p : points) {
        const auto marker = marker_at(qvMARKER_CROSS, p, 20);
        expected.insert(expected.end(), marker.begin(), marker.end());
    }
    // The full list is compared, so a point that was skipped, repeated or moved at a page boundary
    // would show up.
    expect_segments(driver.segments, expected, 1e-9, "paged");

    driver.pages.clear();
    // An empty polymark hands on no page, while a single point is an only page. A polyline differs
    // here, since one point gives it nothing to draw.
    driver.polymark3(qvPolymark3(2));
    EXPECT_TRUE(driver.pages.empty());
    qvPolymark3 one(2);
    one.array()->append(points[0]);
    driver.polymark3(one);
    EXPECT_THAT(driver.pages, ElementsAre(qvONLY_PAGE));
}

TEST_F(SoftwareMarkers, HandsFloatPointsOverSixtyFourAtATime) {
    auto* floats = new giFloatArray3coPageArr(7);
    for (int i = 0; i < 65; ++i)
        floats->append(giFloatArray3{float(5 * i), 100, 0});
    driver.polymark3(qvFloatPolymark3(giFloatArray3coPageArrcoPrf(floats)));
    EXPECT_THAT(driver.pages, ElementsAre(qvFIRST_PAGE, qvLAST_PAGE));
    const auto last = marker_at(qvMARKER_CROSS, {320, 100, 0}, 20);
    // Besides showing that no point was lost, this guards the next step, which counts back from
    // the end and needs at least last.size() segments. The 65th point is at x = 5 * 64 = 320.
    ASSERT_EQ(driver.segments.size(), 65 * last.size());
    expect_segments({driver.segments.end() - last.size(), driver.segments.end()}, last, 1e-6,
                    "last");
}

TEST_F(SoftwareMarkers, ReportsHardwarePrecisionAndAMissingFont) {
    driver.the_m_precision = qvHARDWARE_MARKER_PRECISION;
    driver.markers3d(qvMarkers({100, 100, 0}));
    EXPECT_THAT(errors.take(), ElementsAre(2110));
    // With the combined precision the driver goes on to the software path, which is where the
    // missing font is noticed. The second check expects 2120 alone, so taking the errors also has
    // to empty the list.
    driver.the_m_precision = qvHARDWARE_SOFTWARE_MARKER_PRECISION;
    driver.set_marker_font(nullptr);
    const giPoint3 point(100, 100, 0);
    driver.polymark3_page(qvONLY_PAGE, &point, 1);
    EXPECT_THAT(errors.take(), ElementsAre(2120));
    EXPECT_TRUE(driver.segments.empty());

    // No height, or a symbol that the font lacks, draws nothing and reports nothing.
    driver.set_marker_font(qvS::marker_font());
    // The font has to be back in place first, or these calls would stop at the missing font and
    // never reach the height or the symbol.
    driver.the_m_scale = 0;
    driver.markers3d(qvMarkers(point));
    driver.the_m_scale = 20;
    driver.the_m_type = qvMAX_MARKER_SYMBOL;
    driver.markers3d(qvMarkers(point));
    EXPECT_TRUE(driver.segments.empty());
}

} // namespace
