#pragma once

#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/font/font_base.h>
#include <qvs/render/camera.h>
#include <qvs/system/system.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

/// A device segment with the line attributes that it was drawn with.
struct DrawnSegment {
    giPoint3 from, to;
    gsColour colour;
    qvLineStyleType style;
    double width;
};

/// A driver that keeps every device segment in place of rasterising it, and lets tests set its
/// text and marker state.
class CharacterDriver : public qvDriver {
public:
    explicit CharacterDriver(qvWindow* window) : qvDriver(window, qvDRIVER) {}

    using qvDriver::height_in_world;
    using qvDriver::marker_scale_in_pixels;
    using qvDriver::npy_ren;
    using qvDriver::picking;
    using qvDriver::the_a_h_alignment;
    using qvDriver::the_a_height;
    using qvDriver::the_a_height_units;
    using qvDriver::the_a_path;
    using qvDriver::the_a_style;
    using qvDriver::the_a_upvector;
    using qvDriver::the_a_v_alignment;
    using qvDriver::the_expansion;
    using qvDriver::the_h_alignment;
    using qvDriver::the_height;
    using qvDriver::the_line_colour;
    using qvDriver::the_line_style;
    using qvDriver::the_line_width;
    using qvDriver::the_m_colour;
    using qvDriver::the_m_precision;
    using qvDriver::the_m_scale;
    using qvDriver::the_m_scale_units;
    using qvDriver::the_m_type;
    using qvDriver::the_number_hatches;
    using qvDriver::the_path;
    using qvDriver::the_pixels_per_mm;
    using qvDriver::the_spacing;
    using qvDriver::the_text_colour;
    using qvDriver::the_v_alignment;

    void polymark3_page(qvDataPageId page, const giPoint3* points, int n) override {
        pages.push_back(page);
        qvDriver::polymark3_page(page, points, n);
    }

    std::vector<DrawnSegment> segments;
    std::vector<qvDataPageId> pages;

protected:
    void line_dc(giPoint3& from, giPoint3& to) override {
        segments.push_back({from, to, the_line_colour, the_line_style, the_line_width});
    }
};

/// A driver on a parallel camera whose world x and y are device pixels, 400 by 300, with the
/// built-in fonts.
class CharacterTest : public OpenLibrary {
protected:
    CharacterTest() {
        driver.window_size({0, 0, 399, 299});
        camera.window_size({0, 0, 399, 299});
        camera.view_window({0, 0, 399, 299});
        driver.camera(&camera);
        driver.set_text_font(qvS::text_font(0));
        driver.set_marker_font(qvS::marker_font());
    }

    /// The segments of the glyph's strokes, each point placed by `place`, in drawing order.
    static std::vector<DrawnSegment> strokes(const qvFontBase& font, int code,
                                             const std::function<giPoint3(giPoint3)>& place) {
        std::vector<DrawnSegment> out;
        const qvMultiline& lines = *font.character(code)->outline();
        for (int i = 0; i < lines.size(); ++i)
            for (int k = 0; k + 1 < lines[i].num_points(); ++k)
                out.push_back({place(lines[i].point(k)), place(lines[i].point(k + 1)), {}, {}, 0});
        return out;
    }

    static void expect_segments(const std::vector<DrawnSegment>& drawn,
                                const std::vector<DrawnSegment>& expected, double tolerance,
                                const char* what) {
        ASSERT_EQ(drawn.size(), expected.size()) << what;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (int axis : {0, 1}) {
                EXPECT_NEAR(drawn[i].from[axis], expected[i].from[axis], tolerance)
                    << what << " segment " << i;
                EXPECT_NEAR(drawn[i].to[axis], expected[i].to[axis], tolerance)
                    << what << " segment " << i;
            }
        }
    }

    /// Every segment is solid in the colour and width, and the dotted line style and the width
    /// of 1 set before are in force again.
    void expect_drawn_with(const gsColour& colour, double width) const {
        for (const DrawnSegment& segment : driver.segments) {
            EXPECT_TRUE(equal(segment.colour, colour, 1e-12));
            EXPECT_EQ(segment.style, qvSOLID_LINE);
            EXPECT_EQ(segment.width, width);
        }
        EXPECT_EQ(driver.the_line_style, qvDOTTED_LINE);
        EXPECT_EQ(driver.the_line_width, 1);
    }

    HeldWindow window;
    qvCamera camera{0, 0};
    CharacterDriver driver{window};
};
