/*
 * Checks the image helpers on tiny images whose results can be worked out by hand: bump and normal
 * maps, hue and luminance images, colour replacement, borders, rectangle fitting and bit packing.
 * Most tests build a source with filled(), run one helper and compare the colours read through
 * rgb_of() or all_rgb(), which leave alpha out. Images returned by most helpers go into a
 * unique_ptr, but those of normal_map_of_sphere are released with unreference(). Expected bytes
 * follow each helper's own rounding, which is not the same throughout.
 */
#include <qvs/base/colour_space.h>
#include <qvs/texture/image_utils.h>

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testing::Each;
using testing::ElementsAre;

using Image = std::unique_ptr<qvVellImage>;

std::vector<int> rgb_of(const qvVellImage& image, int x, int y) {
    const gsRGB rgb = image.get_pixel_rgb(x, y);
    return {rgb.red(), rgb.green(), rgb.blue()};
}

/// Every pixel's red, green and blue.
std::vector<std::vector<int>> all_rgb(const qvVellImage& image) {
    // Row by row, so pixel (x, y) is at y * width + x. An image without pixels gives an empty
    // list, which satisfies any Each() matcher.
    std::vector<std::vector<int>> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(rgb_of(image, x, y));
    }
    return pixels;
}

// The unique_ptr deletes the image directly, so callers must not unreference it as well.
Image filled(int width, int height, const gsColour& colour) {
    Image image(new qvVellImage("source", width, height));
    image->set_all(colour);
    return image;
}

TEST(BumpMap, IsFlatWhereTheLuminanceIsAndForTinySources) {
    // Sizes below 3 have no inner pixel with neighbours on all sides, and must still come out
    // flat. The flat normal (0, 0, 1) is stored as 128, 128, 255. For 0 x 0 only the size checks
    // say anything.
    for (const auto& [width, height] : {std::pair{3, 3}, {5, 4}, {2, 7}, {1, 1}, {0, 0}}) {
        const Image source = filled(width, height, gsColour(0.3, 0.7, 0.1));
        const Image map(gsImageUtils::bump_map(*source));
        EXPECT_EQ(map->width(), width);
        EXPECT_EQ(map->height(), height);
        EXPECT_THAT(all_rgb(*map), Each(ElementsAre(128, 128, 255))) << width << " " << height;
    }
}

TEST(BumpMap, TiltsTheNormalAgainstTheSlopeAndCopiesItToTheBorder) {
    // A ramp of luminance 0.1 per pixel along x: b = 0.2 and a = 0, so N = unit(0, -0.4, 0.8).
    Image source(new qvVellImage("ramp", 4, 3));
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y)
            source->set_pixel(x, y, gsColour(0.1 * x, 0.1 * x, 0.1 * x));
    }
    const Image map(gsImageUtils::bump_map(*source));
    // Gives ny = -0.447 and nz = 0.894, so the expected pixel is (128, 70, 228). Green is shifted
    // from -1..1 to 0..1 before scaling, while blue is scaled as it is.
    const double ny = -0.4 / std::sqrt(0.8), nz = 0.8 / std::sqrt(0.8);
    const std::vector<int> expected = {128, static_cast<int>((ny * 0.5 + 0.5) * 255 + 0.5),
                                       static_cast<int>(nz * 255 + 0.5)};
    // Only (1, 1) and (2, 1) are inner pixels of the 4 x 3 map; the other ten have to match them
    // by copying.
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(rgb_of(*map, x, y), expected) << x << " " << y;
    }
}

TEST(HueImage, RunsThroughTheHuesColumnByColumn) {
    const Image image(gsImageUtils::hue_image(4, 2, 0, 360));
    EXPECT_STREQ(image->name(), "hls");
    std::vector<std::vector<int>> expected;
    // Four columns over 360 degrees make steps of 90. The end of the range is not reached, so red
    // does not appear twice.
    for (const double hue : {0.0, 90.0, 180.0, 270.0}) {
        const double hls[3] = {hue, 0.5, 1.0};
        double rgb[3];
        gshls_to_rgb(hls, rgb);
        expected.push_back({static_cast<int>(rgb[0] * 255 + 0.5),
                            static_cast<int>(rgb[1] * 255 + 0.5),
                            static_cast<int>(rgb[2] * 255 + 0.5)});
    }
    // Guards the conversion itself, so that an error shared with hue_image cannot hide. The 127
    // means that red at hue 270 comes out just below 0.5, whereas an exact 0.5 gives 128.
    EXPECT_THAT(expected, ElementsAre(ElementsAre(255, 0, 0), ElementsAre(128, 255, 0),
                                      ElementsAre(0, 255, 255), ElementsAre(127, 0, 255)));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(rgb_of(*image, x, 0), expected[x]);
        EXPECT_EQ(rgb_of(*image, x, 1), expected[x]);
    }
    // A negative width yields an image of width 0 and not a null pointer.
    EXPECT_EQ(Image(gsImageUtils::hue_image(-2, 3, 0, 1))->width(), 0);
}

TEST(Luminance, WeighsTheChannels) {
    Image source = filled(2, 1, gsColour(0.2, 0.4, 0.8));
    source->set_pixel(1, 0, 255, 0, 0, 9);
    const Image grey(gsImageUtils::luminance(*source, 0.5, 0.25, 0.125));
    EXPECT_STREQ(grey->name(), "luminance");
    // 0.2 * 0.5, 0.4 * 0.25 and 0.8 * 0.125 give 0.1 each, together 0.3, which is byte 77. The
    // second pixel gives 1.0 * 0.5, byte 128, and its alpha of 9 is replaced by 255.
    const int l = static_cast<int>((0.1 + 0.1 + 0.1) * 255 + 0.5);
    EXPECT_THAT(all_rgb(*grey), ElementsAre(ElementsAre(l, l, l), ElementsAre(128, 128, 128)));
    EXPECT_EQ(grey->get_pixel_alpha(1, 0), 255);
}

TEST(NormalMapOfSphere, QuantisesTheNormalsOfAHemisphere) {
    qvVellImage* map = gsImageUtils::normal_map_of_sphere(4);
    // The map arrives with one reference already held for the caller, who must give it back.
    EXPECT_EQ(map->reference_count(), 1);
    EXPECT_STREQ(map->name(), "NormalMap");
    // This helper truncates: 0.5 * 255 = 127.5 becomes 127, where the bump map has 128. At (0, 0)
    // the position lies outside the disc, so the normal is flattened to z = 0 with x = y = -0.707,
    // which gives 37.
    EXPECT_THAT(rgb_of(*map, 2, 2), ElementsAre(127, 127, 255));
    EXPECT_THAT(rgb_of(*map, 0, 0), ElementsAre(37, 37, 0));
    // (3, 2): u = 0.5, so z = sqrt(0.75).
    EXPECT_THAT(rgb_of(*map, 3, 2), ElementsAre(191, 127, static_cast<int>(std::sqrt(0.75) * 255)));
    map->unreference();

    // An empty map is still a real object with a reference to release.
    for (const int n : {0, -3}) {
        qvVellImage* empty = gsImageUtils::normal_map_of_sphere(n);
        EXPECT_EQ(empty->width(), 0);
        empty->unreference();
    }
    qvVellImage* one = gsImageUtils::normal_map_of_sphere(1);
    EXPECT_THAT(rgb_of(*one, 0, 0), ElementsAre(127, 127, 255));
    one->unreference();
}

TEST(ReplacePixels, ReplacesColoursWithinTheTolerance) {
    Image image = filled(3, 1, gsColour(0.5, 0.5, 0.5));
    // Stored as byte 135 against 128, this green is about 0.027 off and within 0.05. The next
    // pixel has 153, about 0.098 off, and must survive.
    image->set_pixel(1, 0, gsColour(0.5, 0.53, 0.5));
    image->set_pixel(2, 0, gsColour(0.5, 0.6, 0.5));
    gsImageUtils::replace_pixels(*image, gsColour(0.5, 0.5, 0.5), gsColour(1, 0, 0), 0.05);
    EXPECT_THAT(all_rgb(*image), ElementsAre(ElementsAre(255, 0, 0), ElementsAre(255, 0, 0),
                                             ElementsAre(128, 153, 128)));
    // Even a tolerance of 1.0 does not catch the red pixel, which is a full 1.0 away in both red
    // and green.
    gsImageUtils::replace_pixels(*image, gsColour(0, 1.0, 0, 0), gsColour(0, 0, 1), 1.0);
    EXPECT_THAT(rgb_of(*image, 0, 0), ElementsAre(255, 0, 0));
}

TEST(SetBorder, PaintsTheOuterRowsAndColumns) {
    const gsColour red(1, 0, 0);
    Image image = filled(5, 4, gsColour(0, 0, 0));
    gsImageUtils::set_border(*image, red, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool border = x == 0 || x == 4 || y == 0 || y == 3;
            EXPECT_EQ(rgb_of(*image, x, y)[0], border ? 255 : 0) << x << " " << y;
        }
    }
    Image untouched = filled(2, 2, gsColour(0, 0, 0));
    gsImageUtils::set_border(*untouched, red, 0);
    EXPECT_THAT(all_rgb(*untouched), Each(ElementsAre(0, 0, 0)));
    // A border as thick as the image covers all of it, although opposite sides overlap.
    gsImageUtils::set_border(*untouched, red, 2);
    EXPECT_THAT(all_rgb(*untouched), Each(ElementsAre(255, 0, 0)));
}

TEST(StretchRectangle, KeepsTheShapeAndCentresIt) {
    struct Case {
        int w, h, W, H;
        std::vector<int> result; // x0, y0, width, height
    } cases[] = {
        {200, 100, 400, 400, {0, 100, 400, 200}},
        {100, 200, 400, 400, {100, 0, 200, 400}},
        {3, 1, 10, 10, {0, 3, 10, 3}},
        {1, 1, 7, 4, {1, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> result(4);
        gsImageUtils::stretch_rectangle(c.w, c.h, c.W, c.H, result[0], result[1], result[2],
                                        result[3]);
        EXPECT_EQ(result, c.result) << c.w << " " << c.h;
    }
}

TEST(PackBits, ChangesOnlyTheField) {
    // Bits 5 to 7 start clear and all others set. The arguments after the value are the highest
    // bit and the width, so 5, binary 101, sets bits 7 and 5 and leaves bit 6 clear.
    int word = ~0x000000E0;
    gsPackBits::pack_bits(word, 5, 7, 3);
    EXPECT_EQ(word, ~0x40);
    EXPECT_EQ(gsPackBits::unpack_bits(word, 7, 3), 5);
    // Only the lowest bit of the value fits the field. Reading bit 31 back gives 1 and not -1, so
    // the sign is not extended.
    gsPackBits::pack_bits(word, 0x7FFFFFFF, 31, 1);
    EXPECT_EQ(gsPackBits::unpack_bits(word, 31, 1), 1);
    EXPECT_LT(word, 0);
    // Outside the word: nothing changes.
    const int before = word;
    // Four bits down from bit 2 would run below bit 0, and bit 32 does not exist. Such a field is
    // left unwritten and reads as 0.
    gsPackBits::pack_bits(word, 0, 2, 4);
    gsPackBits::pack_bits(word, 0, 32, 1);
    EXPECT_EQ(word, before);
    EXPECT_EQ(gsPackBits::unpack_bits(word, 2, 4), 0);

    int bytes = 0;
    // Values too wide are cut to the field: 0x1FF leaves 0xFF here, and 0x12345 leaves 0x2345 in
    // the word below, with the upper half untouched.
    gsPackBits::pack_byte(bytes, 0x1FF, gsBYTE_1);
    gsPackBits::pack_byte(bytes, 0xAB, gsBYTE_3);
    EXPECT_EQ(bytes, static_cast<int>(0xAB00FF00u));
    EXPECT_EQ(gsPackBits::unpack_byte(bytes, gsBYTE_3), 0xAB);
    EXPECT_EQ(gsPackBits::unpack_byte(bytes, gsBYTE_0), 0);
    gsPackBits::pack_word(bytes, 0x12345, gsWORD_0);
    EXPECT_EQ(gsPackBits::unpack_word(bytes, gsWORD_0), 0x2345);
    EXPECT_EQ(gsPackBits::unpack_word(bytes, gsWORD_1), 0xAB00);
}

} // namespace
