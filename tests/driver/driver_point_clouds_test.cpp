/*
 * Checks how a driver draws a point cloud with software markers. The test driver notes the marker
 * state of each page it is handed and passes the page on, so a test can look at the pages as well
 * as at the strokes they turn into. The fixture puts marker attributes in force that differ from
 * those a cloud is drawn with. Tests call draw() after setting the transform, then compare the
 * pages, the strokes and the marker state that is left behind.
 */
#include "driver/character_driver.h"

#include <qvs/element/marker_attributes.h>
#include <qvs/element/point_cloud.h>
#include <qvs/texture/point_cloud_acc.h>

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

using testing::ElementsAre;

/// Keeps the marker state of each page of markers.
class CloudDriver : public CharacterDriver {
public:
    using CharacterDriver::CharacterDriver;

    struct Page {
        int points;
        gsColour colour;
        qvMarkerSymbol type;
        double pixels;
    };

    // The state is noted before the base class draws, so an entry holds what was in force when the
    // page arrived. The call to the base class is what fills the segments that the stroke test
    // reads.
    void polymark3_page(qvDataPageId page, const giPoint3* points, int n) override {
        pages_drawn.push_back({n, the_m_colour, the_m_type, marker_scale_in_pixels()});
        CharacterDriver::polymark3_page(page, points, n);
    }

    std::vector<Page> pages_drawn;
};

class SoftwareClouds : public CharacterTest {
protected:
    // The cross, the 0.3 scale and the cyan differ from the dot, the single pixel and the orange
    // surface colour expected on the pages. A test can therefore tell a cloud's own state from the
    // marker state, and see that the latter comes back.
    SoftwareClouds() {
        cloud_driver.window_size({0, 0, 399, 299});
        cloud_driver.camera(&camera);
        cloud_driver.set_marker_font(qvS::marker_font());
        cloud_driver.the_m_precision = qvSOFTWARE_MARKER_PRECISION;
        cloud_driver.the_m_type = qvMARKER_CROSS;
        cloud_driver.marker_scale(qvMarkerScale(0.3, qvA_CHAR_HEIGHT_UNITS_NPC));
        cloud_driver.the_m_colour = gsColour(0, 1, 1);
        cloud_driver.surf_colour(gsColour(1, 0.5, 0));
    }

    /// A cloud of the points, with the colours when there are any, in batches of `batch`.
    void draw(const std::vector<giPoint3>& at, const std::vector<giColour>& colours, int batch) {
        // Points and colours are added to members of the fixture, so a second draw() in one test
        // would draw the first cloud's points again. The accessor is given their addresses, and
        // the members outlive the cloud.
        for (const giPoint3& p : at)
            points.append(p);
        for (const giColour& c : colours)
            point_colours.append(c);
        // With no colours the accessor gets a null pointer, and the cloud is then drawn in the
        // surface colour.
        const qvPointCloud cloud(gsPrf<gsPointCloudAcc>(new gsContainerPointCloudAcc(
            1, &points, nullptr, colours.empty() ? nullptr : &point_colours, nullptr, {}, {},
            batch)));
        cloud_driver.point_cloud(cloud);
    }

    CloudDriver cloud_driver{window};
    giBoxArrPoint3 points;
    giColourcoPageArr point_colours;
};

TEST_F(SoftwareClouds, DrawsDotsOfOnePixelOnTheProjectedPointsAndKeepsTheMarkerState) {
    // Modelling units of two pixels, from (10, 20).
    cloud_driver.set_modelling(
        giXform3(giMatrix4({2, 0, 0, 10, 0, 2, 0, 20, 0, 0, 1, 0, 0, 0, 0, 1}), giKindGeneral),
        qvXFORM_REPLACE);
    // On the screen these are (20, 30), (110, 220) and (290, 34), all inside the window of 400 by
    // 300 pixels.
    const std::vector<giPoint3> at = {{5, 5, 0}, {50, 100, 0}, {140, 7, 0}};
    draw(at, {}, 2);

    // Three points in batches of two make a page of two and a page of one.
    ASSERT_EQ(cloud_driver.pages_drawn.size(), 2u);
    for (const CloudDriver::Page& page : cloud_driver.pages_drawn) {
        EXPECT_TRUE(equal(page.colour, gsColour(1, 0.5, 0), 1e-12));
        EXPECT_EQ(page.type, qvMARKER_DOT);
        EXPECT_EQ(page.pixels, 1.0);
    }
    // Every stroke of a dot lies within a pixel of its point's pixel, and every point has one.
    std::vector<int> strokes(at.size());
    ASSERT_FALSE(cloud_driver.segments.empty());
    for (const DrawnSegment& s : cloud_driver.segments) {
        // The projected points lie far more than two pixels apart, so a stroke can match one of
        // them at most; -1 means that it matched none.
        int nearest = -1;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const double x = 2 * at[i].x + 10, y = 2 * at[i].y + 20;
            if (std::hypot(s.from.x - x, s.from.y - y) <= 1 &&
                std::hypot(s.to.x - x, s.to.y - y) <= 1)
                nearest = static_cast<int>(i);
        }
        ASSERT_NE(nearest, -1) << s.from << " " << s.to;
        ++strokes[nearest];
    }
    EXPECT_THAT(strokes, testing::Each(testing::Gt(0)));

    EXPECT_EQ(cloud_driver.the_m_type, qvMARKER_CROSS);
    EXPECT_EQ(cloud_driver.the_m_scale, 0.3);
    EXPECT_EQ(cloud_driver.the_m_scale_units, qvA_CHAR_HEIGHT_UNITS_NPC);
    EXPECT_TRUE(equal(cloud_driver.the_m_colour, gsColour(0, 1, 1), 1e-12));
}

TEST_F(SoftwareClouds, GroupsPointsOfOneColourIntoOnePolymarker) {
    const giColour red{255, 0, 0, 0}, blue{0, 0, 255, 0};
    draw({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}, {6, 6, 0}},
         {red, red, blue, red, red, red}, 5);
    std::vector<int> runs;
    std::vector<int> blues;
    for (const CloudDriver::Page& page : cloud_driver.pages_drawn) {
        runs.push_back(page.points);
        // The blue component is enough to tell the runs apart: 0 for red and 255 for blue.
        blues.push_back(static_cast<int>(page.colour.blue() * 255));
    }
    // The batch of five gives runs of 2, 1 and 2; the last batch a run of its own.
    EXPECT_THAT(runs, ElementsAre(2, 1, 2, 1));
    EXPECT_THAT(blues, ElementsAre(0, 255, 0, 0));
}

TEST_F(SoftwareClouds, ACloudWithoutPointsDrawsNothing) {
    draw({}, {}, 4);
    EXPECT_TRUE(cloud_driver.pages_drawn.empty());
    EXPECT_EQ(cloud_driver.the_m_type, qvMARKER_CROSS);
}

} // namespace
