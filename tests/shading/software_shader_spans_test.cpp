#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/driver/int_box.h>
#include <qvs/shading/software_shader.h>

#include <utility>
#include <vector>

namespace {

/// A driver without a colour approximation that keeps every row of pixels and counts the rows
/// of depths written.
class SpanDriver : public ProbeDriver {
public:
    struct Run {
        int x, y;
        std::vector<qvLong> pixels;
        bool operator==(const Run&) const = default;
    };

    explicit SpanDriver(qvWindow* window) : ProbeDriver(window) { window_size({0, 0, 63, 15}); }

    void write_pixels_row(int x, int y, const qvLong* pixels, int n) override {
        runs.push_back({x, y, std::vector<qvLong>(pixels, pixels + n)});
    }

    std::vector<Run> runs;
    int depth_rows = 0;

protected:
    void write_zbuffer_row_soft(int x0, int x1, int y, qvLong* values) override {
        ++depth_rows;
        qvDriver::write_zbuffer_row_soft(x0, x1, y, values);
    }
};

/// The span loop, open to the test.
class SpanShader : public qvSoftwareShader {
public:
    using qvSoftwareShader::polygon_scanline;
    using qvSoftwareShader::qvSoftwareShader;
};

constexpr int colour_and_depth = gsSPolygonBits::colour | gsSPolygon::imask(qvSPOLYGON_MASK_SZ);

class SoftwareShaderSpans : public OpenLibrary {
protected:
    /// Shades row y from column centre `left` to `right` at one depth, in the flat colour of its
    /// ends, (1, 0.5, 0.25).
    void span(double left, double right, double depth, int y = 3) {
        gsSPolygonVertex l(1), r(1);
        for (gsSPolygonVertex* v : {&l, &r}) {
            (*v)[qvSPOLYGON_MASK_SZ] = depth;
            (*v)[qvSPOLYGON_MASK_R] = 1;
            (*v)[qvSPOLYGON_MASK_G] = 0.5;
            (*v)[qvSPOLYGON_MASK_B] = 0.25;
        }
        l[qvSPOLYGON_MASK_SX] = left;
        r[qvSPOLYGON_MASK_SX] = right;
        shader.begin(driver.shading_context(), viewport, clip);
        shader.polygon_scanline(y, &l, &r, viewport, colour_and_depth);
        shader.end();
    }

    /// The runs written since the last call.
    std::vector<SpanDriver::Run> runs() { return std::exchange(driver.runs, {}); }

    HeldWindow window;
    SpanDriver driver{window};
    SpanShader shader{&driver};
    const qvIntBox2 viewport{0, 63, 0, 15};
    const giBox3 clip{giPoint3(0, 0, -1e9), giPoint3(64, 16, 1e9)};
};

// With no colour approximation the pixels go out as they are, 0x00BBGGRR.
constexpr qvLong orange = 0x004080FF;

TEST_F(SoftwareShaderSpans, CoverTheColumnsWhoseCentresLieBetweenTheirEnds) {
    span(10.5, 13.5, 0);
    EXPECT_EQ(runs(), (std::vector<SpanDriver::Run>{{10, 3, {orange, orange, orange, orange}}}));
    span(10.2, 10.2, 0);
    EXPECT_TRUE(runs().empty());
    // Cut to the viewport.
    span(-5, 2.4, 0);
    EXPECT_EQ(runs(), (std::vector<SpanDriver::Run>{{0, 3, {orange, orange}}}));
}

TEST_F(SoftwareShaderSpans, PassEqualDepthsAndWriteOnlyThePixelsThatPass) {
    driver.enable_zbuffer(1);
    // The z-buffer keeps whole depths; the same fractional depth again must pass all the same.
    span(10.5, 13.5, 1000.7);
    span(10.5, 13.5, 1000.7);
    EXPECT_EQ(runs().size(), 2u);
    EXPECT_EQ(driver.depth_rows, 2);

    // Wholly behind: neither depths nor pixels are written.
    span(10.5, 13.5, 1001.5);
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(driver.depth_rows, 2);

    // A nearer pixel at column 12 splits the span into two runs.
    qvLong nearer = -5;
    driver.write_zbuffer_row(12, 12, 3, &nearer);
    span(9.5, 13.5, -4.5);
    EXPECT_EQ(runs(),
              (std::vector<SpanDriver::Run>{{9, 3, {orange, orange, orange}}, {13, 3, {orange}}}));
    qvLong depths[5] = {};
    driver.read_zbuffer_row(9, 13, 3, depths);
    EXPECT_EQ(std::vector<qvLong>(depths, depths + 5), (std::vector<qvLong>{-4, -4, -4, -5, -4}));
}

} // namespace
