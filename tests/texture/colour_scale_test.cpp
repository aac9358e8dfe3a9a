/*
 * Checks the colour scale for surface curvature from its design to its pixels. A qvCSFount holds
 * the design (range, growth rate, curvature type, representation) and makes from it a generator,
 * which maps node curvatures to a position s, and images or strip textures, which hold the colour
 * for each s. Both sides must divide s into the same bands, and the sphere test samples one with
 * the output of the other. The fount works out bands, layout, flat_band and rate only when it
 * counts its bands or makes something, so the tests read those fields after such a call.
 */
#include <qvs/base/colour_space.h>
#include <qvs/render/camera.h>
#include <qvs/texture/colour_scale.h>

#include "support/generating.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using testing::ElementsAre;
using Gen = qvCSTextureCoordGen;

constexpr double pi = 3.14159265358979323846;

/// The positions that a generator gives the nodes of a block, or -1 where it gives none.
std::vector<double> positions(qvTextureCoordGen& generator, const giTriBlock& block) {
    // Ties the generator to the block for as long as the coordinates are asked for node by node.
    const Generating generating(generator, block);
    std::vector<double> s;
    // A block without nodes is still asked for node 0, so the result has at least one entry.
    for (int node = 0; node < std::max(block.num_nodes(), 1); ++node) {
        const giPoint3 str = generating.at(node);
        // Valid positions run from 0 to 1, so -1 cannot be mistaken for one.
        s.push_back(str.invalid() ? -1 : str.x);
    }
    return s;
}

/// A block of one node for each pair of principal curvatures.
giTriBlock curved_nodes(const std::vector<giPoint2>& curvatures) {
    giTriBlock block;
    // The places only keep the nodes apart; the positions tested come from the curvatures, one
    // pair per node in the same order.
    for (std::size_t i = 0; i < curvatures.size(); ++i)
        block.add_node(giPoint3(static_cast<double>(i), 0, 0));
    block.check_out<giNodeCurv>() = giCurvArr(curvatures);
    return block;
}

/// A sphere of latitude and longitude lines, whose node curvatures are estimated from the mesh
/// alone: the normal curvature toward each neighbour, 2 n . (q - p) / |q - p|^2 with the node
/// normal n averaged from the faces, gives the least and the greatest. They come out positive
/// where the normals point away from the centre, and negative where `inward`.
giTriBlock sphere_mesh(const giPoint3& centre, double radius, bool inward) {
    // Node 0 is the north pole, followed by 23 rings of 48 nodes and then the south pole as node
    // 1105. The index arithmetic below depends on this order.
    const int rings = 24, sectors = 48;
    giTriBlock block;
    block.add_node(centre + giVector3(0, 0, radius));
    for (int ring = 1; ring < rings; ++ring) {
        const double polar = pi * ring / rings;
        for (int sector = 0; sector < sectors; ++sector) {
            const double azimuth = 2 * pi * sector / sectors;
            block.add_node(centre + giVector3(std::sin(polar) * std::cos(azimuth),
                                              std::sin(polar) * std::sin(azimuth),
                                              std::cos(polar)) *
                                        radius);
        }
    }
    const int south = block.add_node(centre + giVector3(0, 0, -radius));
    // Ring numbers start at 1, after the pole. The remainder closes the ring: at(1, 48) is at(1,
    // 0), which is node 1.
    const auto at = [&](int ring, int sector) {
        return 1 + (ring - 1) * sectors + sector % sectors;
    };
    for (int sector = 0; sector < sectors; ++sector) {
        // All triangles here are wound counterclockwise as seen from outside, so the summed face
        // normals point away from the centre.
        block.add_triangle(0, at(1, sector), at(1, sector + 1));
        // Joins each ring to the one below. It stops at ring 22, because ring 23 has the south
        // pole beneath it and is closed by the fan that follows.
        for (int ring = 1; ring < rings - 1; ++ring) {
            block.add_triangle(at(ring, sector), at(ring + 1, sector), at(ring + 1, sector + 1));
            block.add_triangle(at(ring, sector), at(ring + 1, sector + 1), at(ring, sector + 1));
        }
        block.add_triangle(south, at(rings - 1, sector + 1), at(rings - 1, sector));
    }

    const giBoxArrPoint3& p = block.nodes();
    std::vector<giVector3> normals(block.num_nodes(), giVector3(0, 0, 0));
    std::vector<std::vector<int>> neighbours(block.num_nodes());
    for (int t = 0; t < block.num_triangles(); ++t) {
        const auto& corners = block.triangles()[t];
        // The length of the cross product is twice the area of the triangle, so larger faces weigh
        // more in the node normal.
        const giVector3 area = cross(p[corners[1]] - p[corners[0]], p[corners[2]] - p[corners[0]]);
        for (int k = 0; k < 3; ++k) {
            normals[corners[k]] = normals[corners[k]] + area;
            // Storing just the next corner is enough. The mesh is closed and evenly wound, so its
            // two triangles walk an edge in opposite directions and each node meets each neighbour
            // once.
            neighbours[corners[k]].push_back(corners[(k + 1) % 3]);
        }
    }
    giCurvArr curvatures;
    for (int i = 0; i < block.num_nodes(); ++i) {
        const giVector3 n = normals[i].unit() * (inward ? -1.0 : 1.0);
        double least = INFINITY, greatest = -INFINITY;
        for (const int j : neighbours[i]) {
            const giVector3 d = p[j] - p[i];
            // For points on a sphere of radius r with outward normals this gives 1 / r. With r =
            // 2, p = (0, 0, 2) and q = (2, 0, 0), relative to the centre, d is (2, 0, -2), dot(n,
            // d) is -2 and k is 4 / 8 = 0.5.
            const double k = -2 * dot(n, d) / d.length_squared();
            least = std::min(least, k);
            greatest = std::max(greatest, k);
        }
        curvatures.append(giPoint2(least, greatest));
    }
    block.check_out<giNodeCurv>() = curvatures;
    return block;
}

std::vector<int> texel_colour(const qvTexture& texture, double s) {
    const double* texel = nullptr;
    // The strip textures sampled here are one pixel high, so the second coordinate has no
    // influence. Adding 0.5 before the cast rounds to the nearest level.
    EXPECT_EQ(texture.filter(s, 0.37, &texel), 1);
    return {static_cast<int>(texel[0] * 255 + 0.5), static_cast<int>(texel[1] * 255 + 0.5),
            static_cast<int>(texel[2] * 255 + 0.5)};
}

std::vector<int> rgb_of(const qvVellImage& image, int x, int y) {
    const gsRGB rgb = image.get_pixel_rgb(x, y);
    return {rgb.red(), rgb.green(), rgb.blue()};
}

/// The spectrum colour at t: the hue falls from 240 to 0.
std::vector<int> spectrum_rgb(double t) {
    // In the order hue, lightness, saturation. t = 0 is pure blue, 0.5 is green at hue 120, and 1
    // is pure red.
    const double hls[3] = {(1 - t) * 240, 0.5, 1.0};
    double rgb[3];
    gshls_to_rgb(hls, rgb);
    return {static_cast<int>(rgb[0] * 255 + 0.5), static_cast<int>(rgb[1] * 255 + 0.5),
            static_cast<int>(rgb[2] * 255 + 0.5)};
}

/// The colour of the banded scale in band b of n.
std::vector<int> banded_colour(int b, int n) {
    // The first and last band get the exact ends of the spectrum: of 23 bands, band 11 has t = 11
    // / 22 = 0.5. n must be at least 2, or this divides by zero.
    return spectrum_rgb(static_cast<double>(b) / (n - 1));
}

TEST(CurvatureScale, GrowthFunctionsInvertEachOther) {
    // A rate of 1 doubles the amount each year, so 1 reaches 8 after three. The three functions
    // solve the same equation for the years, the final sum and the rate; the last check goes there
    // and back with uneven numbers.
    EXPECT_DOUBLE_EQ(Gen::years_to_grow(1, 8, 1), 3);
    EXPECT_DOUBLE_EQ(Gen::sum_after_years(1, 3, 1), 8);
    EXPECT_NEAR(Gen::apr(1, 8, 3), 1, 1e-12);
    EXPECT_NEAR(Gen::years_to_grow(0.3, Gen::sum_after_years(0.3, 2.5, 0.7), 0.7), 2.5, 1e-12);
}

// Minimum and maximum go by magnitude but keep the sign: of -3 and 2 the minimum is 2 and the
// maximum -3. The absolute mean averages the magnitudes, (3 + 2) / 2 = 2.5, and is not the
// magnitude of the mean. A type outside the enumeration gives 0.
TEST(CurvatureScale, CombinesPrincipalCurvatures) {
    struct Case {
        qvCSCurveType type;
        int absolute;
        double k1, k2, c;
    } cases[] = {
        {qvCS_CURVE_MIN, 0, -3, 2, 2},     {qvCS_CURVE_MIN, 0, 2, -2, -2},
        {qvCS_CURVE_MIN, 1, -3, 2, 2},     {qvCS_CURVE_MAX, 0, -3, 2, -3},
        {qvCS_CURVE_MAX, 0, -2, 2, 2},     {qvCS_CURVE_MAX, 1, -3, 2, 3},
        {qvCS_CURVE_MEAN, 0, -3, 2, -0.5}, {qvCS_CURVE_MEAN, 1, -3, 2, 2.5},
        {qvCS_CURVE_GAUSS, 0, -3, 2, -6},  {qvCS_CURVE_GAUSS, 1, -3, 2, 6},
        {qvCSCurveType{7}, 0, -3, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gen::combined_curvature(c.type, c.absolute, c.k1, c.k2), c.c) << c.type;
}

TEST(CurvatureScale, TheDefaultDesignHasElevenBandsOnEachSideOfTheFlatBand) {
    qvCSFount fount;
    EXPECT_EQ(fount.num_bands(), 23u);
    EXPECT_EQ(fount.layout, qvCS_LAYOUT_NFP);
    EXPECT_EQ(fount.flat_band, 11u);

    const std::unique_ptr<Gen> generator(fount.tex_coord_generator());
    EXPECT_EQ(generator->layout(), qvCS_LAYOUT_NFP);
    // The negative side ends where band 11 starts and the positive side begins where it ends, so
    // the flat band lies between 11/23 and 12/23.
    EXPECT_DOUBLE_EQ(generator->negative_offset(), 11.0 / 23);
    EXPECT_DOUBLE_EQ(generator->positive_offset(), 12.0 / 23);
    // Gaussian curvatures: at the negative limit, between the limits, beyond either end.
    const giTriBlock block = curved_nodes({{-0.01, 0.01}, {0.001, 0.001}, {2, 2}, {-2, 2}});
    // The products are -0.0001, 0.000001, 4 and -4. The first sits on the lower edge of the flat
    // band, the second lands in its middle, and the last two are held at the ends of the scale.
    const std::vector<double> s = positions(*generator, block);
    EXPECT_NEAR(s[0], 11.0 / 23, 1e-12);
    EXPECT_NEAR(s[1], 11.5 / 23, 1e-12);
    EXPECT_NEAR(s[2], 1.0, 1e-9);
    EXPECT_NEAR(s[3], 0.0, 1e-9);
}

// A range that stays on one side of zero has no flat band: 0.5 to 2 needs ceil(log 4 / log 2.5) =
// 2 bands. A range wholly within the threshold of 0.0001 is one flat band. Taking absolute values
// folds -1..1 into 0..1, which leaves a single side.
TEST(CurvatureScale, DerivesTheLayoutFromTheRange) {
    struct Case {
        double minimum, maximum;
        int absolute;
        qvCSScaleType scale;
        qvCScaleLayout layout;
        unsigned bands, flat_band;
    } cases[] = {
        {0.5, 2.0, 0, qvCS_SCALE_LOG, qvCS_LAYOUT_PN, 2, 0},
        {-0.00005, 0.00008, 0, qvCS_SCALE_LOG, qvCS_LAYOUT_F, 1, 0},
        // ceil(log(1 / 0.0001) / log(2.5)) = 11 bands beside the flat one.
        {0, 1, 0, qvCS_SCALE_LOG, qvCS_LAYOUT_FP, 12, 0},
        {-1, 1, 1, qvCS_SCALE_LOG, qvCS_LAYOUT_FP, 12, 0},
        {-1, 0, 0, qvCS_SCALE_LOG, qvCS_LAYOUT_NF, 12, 11},
        {0, 1, 0, qvCS_SCALE_LINEAR, qvCS_LAYOUT_LIN, 4, 0},
        {0, 0.9, 0, qvCS_SCALE_LINEAR, qvCS_LAYOUT_LIN, 3, 0},
        // An empty range still has a band.
        {0.5, 0.5, 0, qvCS_SCALE_LOG, qvCS_LAYOUT_PN, 1, 0},
        {0.5, 0.5, 0, qvCS_SCALE_LINEAR, qvCS_LAYOUT_LIN, 1, 0},
        {-2, -0.5, 0, qvCS_SCALE_LOG, qvCS_LAYOUT_PN, 2, 0},
    };
    for (const Case& c : cases) {
        qvCSFount fount;
        fount.minimum_value = c.minimum;
        fount.maximum_value = c.maximum;
        fount.absolute = c.absolute;
        fount.scale_type = c.scale;
        // On a linear scale the growth rate is the width of a band, so 0 to 1 in steps of 0.3
        // takes four bands.
        if (c.scale == qvCS_SCALE_LINEAR)
            fount.growth_rate = 0.3;
        // This call comes first because it also fills in layout and flat_band, which the next two
        // lines read.
        EXPECT_EQ(fount.num_bands(), c.bands) << c.minimum << " " << c.maximum;
        EXPECT_EQ(fount.layout, c.layout) << c.minimum << " " << c.maximum;
        EXPECT_EQ(fount.flat_band, c.flat_band) << c.minimum << " " << c.maximum;
    }
    qvCSFount linear;
    linear.scale_type = qvCS_SCALE_LINEAR;
    linear.minimum_value = 0;
    linear.growth_rate = 0.3;
    // Called for its side effect on rate, which comes to the span of whole bands: 4 * 0.3 = 1.2.
    linear.num_bands();
    EXPECT_DOUBLE_EQ(linear.rate, 1.2);
}

TEST(CurvatureScale, EveryLayoutMakesBandsOfEqualWidth) {
    // Curvatures at the middle of each band of growth must land in the middle of a band of s.
    struct Case {
        double minimum, maximum;
        int absolute;
    } cases[] = {{-1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0.5, 20, 0}, {-20, -0.5, 0}, {-3, 2, 1}};
    for (const Case& c : cases) {
        qvCSFount fount;
        // With two equal principal curvatures the maximum is that same value, so what goes in is
        // what the scale sees; the Gaussian type would square it.
        fount.curvature_type = qvCS_CURVE_MAX;
        fount.minimum_value = c.minimum;
        fount.maximum_value = c.maximum;
        fount.absolute = c.absolute;
        const std::unique_ptr<Gen> generator(fount.tex_coord_generator());
        const unsigned bands = fount.bands;
        std::vector<giPoint2> curvatures;
        for (unsigned b = 0; b < bands; ++b) {
            // curvature() goes from s back to a curvature, so this is a round trip: the middle of
            // band b becomes a curvature, and the generator must bring it back to (b + 0.5) /
            // bands.
            const double c_mid = generator->curvature((b + 0.5) / bands);
            curvatures.push_back({c_mid, c_mid});
        }
        const std::vector<double> s = positions(*generator, curved_nodes(curvatures));
        for (unsigned b = 0; b < bands; ++b) {
            // The PN layout has no flat band, yet its flat_band field is 0. Without the second
            // condition, band 0 would go unchecked there.
            if (b == fount.flat_band && fount.layout != qvCS_LAYOUT_PN)
                continue; // the inverse gives 0 there
            EXPECT_NEAR(s[b], (b + 0.5) / bands, 1e-9) << c.minimum << " " << c.maximum << " " << b;
        }
    }
}

TEST(CurvatureScale, ANegativeRangeGrowsTowardZero) {
    qvCSFount fount;
    fount.curvature_type = qvCS_CURVE_MAX;
    fount.minimum_value = -2;
    fount.maximum_value = -0.5;
    const std::unique_ptr<Gen> generator(fount.tex_coord_generator());
    const std::vector<double> s =
        positions(*generator, curved_nodes({{-3, -3}, {-1, -1}, {-0.5, -0.5}, {0, 0}, {0.3, 0.3}}));
    // Position counts growth from -2 toward zero, over two bands: -1 is a factor of 2 away, which
    // gives log 2 / log 2.5 / 2 = 0.38. The end of the range, -0.5, reaches only 0.76, because two
    // whole bands cover a factor of 6.25 and the range needs 4. Zero and positive values are held
    // at 1, and -3 at 0.
    const double band = std::log(2.5);
    EXPECT_THAT(s, ElementsAre(0, testing::DoubleNear(std::log(2) / band / 2, 1e-12),
                               testing::DoubleNear(std::log(4) / band / 2, 1e-12), 1, 1));
}

TEST(CurvatureScale, SpheresFallInThePredictedBand) {
    // Bands of growth 1.5 from the threshold 0.0001: band k beyond the flat one holds the
    // curvatures from 0.0001 * 2.5^k to 0.0001 * 2.5^(k + 1).
    qvCSFount fount;
    // One texture serves all the spheres. Making it also fills in bands and flat_band for the next
    // line.
    const std::unique_ptr<qvCSTexture> texture(fount.texture(256));
    const unsigned bands = fount.bands, flat = fount.flat_band;
    ASSERT_EQ(bands, 23u);
    for (const int k : {1, 4, 7, 10}) {
        // The half step puts the curvature at the middle of band k on the logarithmic scale, which
        // leaves a factor of about 1.58 either way for the error of the mesh estimate. For k = 4
        // the value is about 0.0062.
        const double curvature = 0.0001 * std::pow(2.5, k + 0.5);
        for (const bool inward : {false, true}) {
            SCOPED_TRACE(testing::Message() << k << (inward ? " inward" : " outward"));
            // The Gaussian curvature of a sphere is 1 / r^2 either way; the mean is 1 / r, or
            // -1 / r with the normals inward.
            const qvCSCurveType type = inward ? qvCS_CURVE_MEAN : qvCS_CURVE_GAUSS;
            const double radius = inward ? 1 / curvature : 1 / std::sqrt(curvature);
            const giTriBlock sphere = sphere_mesh({3, -1, 2}, radius, inward);
            fount.curvature_type = type;
            const std::unique_ptr<Gen> generator(fount.tex_coord_generator());
            // Positive bands count up from the flat one and negative bands count down. With the
            // flat band at 11, k = 4 means band 16 outward and band 6 inward.
            const int band =
                inward ? static_cast<int>(flat) - 1 - k : static_cast<int>(flat) + 1 + k;
            for (const double s : positions(*generator, sphere)) {
                // Cutting off s * bands gives the band index. The line after it looks the same s
                // up in the texture, so generator and image have to agree on where the bands lie.
                ASSERT_EQ(static_cast<int>(s * bands), band) << s;
                ASSERT_EQ(texel_colour(*texture, s), banded_colour(band, bands)) << s;
            }
        }
    }
}

TEST(CurvatureScale, GeneratesOnlyWhereTheBlockHasCurvatures) {
    // The flat layout puts any curvature at 0.5, even one as large as 5. A block without curvature
    // data gets no coordinate instead.
    Gen generator(qvCSF);
    giTriBlock plain;
    plain.add_node(giPoint3(0, 0, 0));
    EXPECT_THAT(positions(generator, plain), ElementsAre(-1));
    EXPECT_THAT(positions(generator, curved_nodes({{5, 5}})), ElementsAre(0.5));
    // Only s is generated.
    EXPECT_EQ(generator.mask(0), gsSPolygon::imask(qvSPOLYGON_MASK_S));
    EXPECT_EQ(generator.texture_unit(), 0);
}

TEST(CurvatureScale, GeneratorsAreEqualWithinTolerance) {
    const Gen nfp(qvCSNFP, qvCS_CURVE_MEAN, 0, 1.5, -0.1, 0.4, 0.1, 0.6);
    const std::unique_ptr<qvTextureCoordGen> copy(nfp.copy_texture_coord_gen());
    EXPECT_TRUE(nfp.equal(*copy));
    // A limit that is off by 0.000009 still counts as equal, and one off by 0.00002 does not.
    // Type, layout and the absolute flag have to match exactly.
    EXPECT_TRUE(nfp.equal(Gen(qvCSNFP, qvCS_CURVE_MEAN, 0, 1.5, -0.1, 0.400009, 0.1, 0.6)));
    EXPECT_FALSE(nfp.equal(Gen(qvCSNFP, qvCS_CURVE_MEAN, 0, 1.5, -0.1, 0.40002, 0.1, 0.6)));
    EXPECT_FALSE(nfp.equal(Gen(qvCSNFP, qvCS_CURVE_GAUSS, 0, 1.5, -0.1, 0.4, 0.1, 0.6)));
    EXPECT_FALSE(nfp.equal(Gen(qvCSNFP, qvCS_CURVE_MEAN, 1, 1.5, -0.1, 0.4, 0.1, 0.6)));
    EXPECT_FALSE(nfp.equal(Gen(qvCSLIN, qvCS_CURVE_MEAN, 0, 1.5, -0.1)));
    EXPECT_FALSE(
        Gen(qvCSPN, qvCS_CURVE_MEAN, 0, 1.5, 0.2).equal(Gen(qvCSPN, qvCS_CURVE_MEAN, 0, 1.5, 0.3)));
}

TEST(ColourScaleImage, DrawsTheSpectrumAroundTheFlatBand) {
    // 11 pixels and 5 bands: band b starts at pixel 2b. The scale runs in steps of 0.08 over
    // pixels 0 to 4 and 6 to 10, and the flat band covers pixels 4 to 6.
    const gsColour grey(0.5, 0.5, 0.5);
    // The axis named is the one across the scale: with giAxisY the colours run along x. The same
    // picture is expected both ways, with width and height exchanged.
    for (const gi_Axis axis : {giAxisY, giAxisX}) {
        const bool along_x = axis == giAxisY;
        const qvCSTexImageSpectrum image(axis, along_x ? 11 : 2, along_x ? 2 : 11, 5, 1, 2, grey,
                                         1);
        EXPECT_EQ(image.length(), 11u);
        EXPECT_EQ(image.thickness(), 2u);
        int first = 0, last = 0;
        image.flat_pixels(&first, &last);
        EXPECT_EQ(first, 4);
        EXPECT_EQ(last, 6);
        // -1 marks the grey pixels of the flat band. Beyond it the scale resumes at 0.6 on pixel
        // 6, which the flat band covers, so the first value to be seen is 0.68 on pixel 7.
        const double t[11] = {0, 0.08, 0.16, 0.24, -1, -1, -1, 0.68, 0.76, 0.84, 0.92};
        for (int p = 0; p < 11; ++p) {
            for (int j = 0; j < 2; ++j) {
                const std::vector<int> pixel = along_x ? rgb_of(image, p, j) : rgb_of(image, j, p);
                EXPECT_EQ(pixel, (t[p] < 0 ? std::vector{128, 128, 128} : spectrum_rgb(t[p]))) << p;
            }
        }
    }
}

TEST(ColourScaleImage, BandsTheSpectrum) {
    // Three bands split the spectrum into two steps, so the band width is 1 / (3 - 1) = 0.5. In
    // the loop p / 3 is an integer division that gives the band.
    const qvCSTexImageBanded image(giAxisY, 9, 1, 3, 0, 0, gsColour(), 1);
    EXPECT_DOUBLE_EQ(image.band_width(), 0.5);
    // t = p / 9: bands 0, 1 and 2 take q = 0, 0.5 and 1.
    for (int p = 0; p < 9; ++p)
        EXPECT_EQ(rgb_of(image, p, 0), spectrum_rgb(p / 3 * 0.5)) << p;

    // One band: q is 0 below t = 1, which the scale never reaches.
    const qvCSTexImageBanded one(giAxisY, 8, 1, 1, 0, 0, gsColour(), 1);
    // 1 / (n - 1) has no value for a single band. The width is then a number far above the range
    // of t, and the whole image stays at the blue end.
    EXPECT_EQ(one.band_width(), 1000.0);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(rgb_of(one, p, 0), (std::vector{0, 0, 255})) << p;
}

TEST(ColourScaleImage, ShadesTwoColoursOnEitherSide) {
    // 19 pixels and 9 bands: band b starts at pixel 2b; q is 1 or 0.875 on the sides.
    const gsColour negative(0, 1, 1), positive(1, 1, 0), flat(1, 1, 1);
    const qvCSTexImageBicolour image(giAxisY, 19, 1, 9, 1, 4, flat, negative, positive, 0);
    EXPECT_EQ(image.representation_type(), qvCS_REP_BICOLOUR);
    EXPECT_EQ(rgb_of(image, 0, 0), (std::vector{0, 255, 255}));
    // Each side is strongest at its outer end and weaker next to the flat band. Pixel 7 lies in
    // band 3, just before the flat band 4, and gets 0.875 * 255 = 223.
    EXPECT_EQ(rgb_of(image, 7, 0), (std::vector{0, 223, 223}));
    EXPECT_EQ(rgb_of(image, 9, 0), (std::vector{255, 255, 255}));
    EXPECT_EQ(rgb_of(image, 11, 0), (std::vector{223, 223, 0}));
    EXPECT_EQ(rgb_of(image, 18, 0), (std::vector{255, 255, 0}));

    // Without a flat band there is just the positive side, which rises from black in the first
    // band to the full colour in the last. The negative colour does not appear.
    const qvCSTexImageBicolour plain(giAxisY, 5, 1, 2, 0, 0, flat, negative, positive, 1);
    EXPECT_EQ(rgb_of(plain, 0, 0), (std::vector{0, 0, 0}));
    EXPECT_EQ(rgb_of(plain, 4, 0), (std::vector{255, 255, 0}));
}

TEST(ColourScaleImage, ClipsBandsBeyondTheImage) {
    const gsColour grey(0.5, 0.5, 0.5);
    const qvCSTexImageSpectrum beyond(giAxisY, 6, 1, 3, 1, 7, grey, 1);
    // The scale runs up to the flat band's start, s = 7 / 3 at pixel 11, in 12 steps; the image
    // ends at pixel 5 and the flat band lies wholly beyond it.
    EXPECT_EQ(rgb_of(beyond, 5, 0), spectrum_rgb(5 * (7.0 / 3) / 12));
    // A width of 0 leaves no pixel to draw, and the constructor has to cope with that.
    const qvCSTexImageBanded empty(giAxisY, 0, 3, 4, 1, 9, grey, 1);
    EXPECT_EQ(empty.width(), 0);
    // A band count of 0 is raised to 1.
    const qvCSTexImageBicolour flat(giAxisX, 1, 0, 0, 1, 2, grey, grey, grey, 0);
    EXPECT_EQ(flat.num_bands(), 1u);
}

TEST(ColourScaleFount, PaintsBicolourScalesWithoutANegativeSideInThePositiveColour) {
    struct Case {
        double minimum;
        qvCSScaleType scale;
        qvCScaleLayout layout;
    } cases[] = {{0.5, qvCS_SCALE_LOG, qvCS_LAYOUT_PN},
                 {0, qvCS_SCALE_LOG, qvCS_LAYOUT_FP},
                 {0, qvCS_SCALE_LINEAR, qvCS_LAYOUT_LIN}};
    for (const Case& c : cases) {
        qvCSFount fount;
        fount.representation = qvCS_REP_BICOLOUR;
        fount.minimum_value = c.minimum;
        fount.maximum_value = 2;
        fount.scale_type = c.scale;
        // Making the image also settles the layout that the next line checks.
        const std::unique_ptr<qvCSTexImage> image(fount.image(giAxisY, 16, 1));
        EXPECT_EQ(fount.layout, c.layout);
        const std::vector<int> end = rgb_of(*image, 15, 0);
        // Equal red and green without blue is the hue of the default positive colour. The
        // brightness at the end is left open, apart from not being black.
        EXPECT_EQ(end[0], end[1]) << c.layout;
        EXPECT_GT(end[0], 0) << c.layout;
        EXPECT_EQ(end[2], 0) << c.layout;
    }
}

TEST(ColourScaleFount, MakesAStripTextureSampledAlongS) {
    qvCSFount fount;
    const std::unique_ptr<qvCSTexture> texture(fount.texture(256));
    EXPECT_EQ(texture->width(), 256);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->wrap(), qvTEXTURE_CLAMP);
    EXPECT_EQ(texture->filter(), qvTEXTURE_FILTER_NEAREST);
    EXPECT_STREQ(static_cast<const qvVellImage*>(texture->image())->name(), " ");
    EXPECT_EQ(texel_colour(*texture, 0.0), banded_colour(0, 23));
    // Clamping matters here: s = 1 lies on the far edge and must give the last band, where a
    // repeating texture would start again with the first.
    EXPECT_EQ(texel_colour(*texture, 1.0), banded_colour(22, 23));
    const std::unique_ptr<qvTexture> copy(texture->copy_texture());
    EXPECT_EQ(texel_colour(*copy, 0.0), banded_colour(0, 23));

    // For a representation outside the enumeration image() returns null, so callers must check the
    // result.
    fount.representation = qvCSRepType{5};
    EXPECT_EQ(fount.image(giAxisY, 4, 4), nullptr);
}

} // namespace
