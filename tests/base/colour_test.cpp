#include <qvs/base/colour.h>
#include <qvs/base/colour_space.h>
#include <qvs/base/colour_utils.h>
#include <qvs/base/random_colours.h>
#include <qvs/base/rgb_colour.h>

#include "support/errors.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <utility>

using testing::ElementsAre;

namespace {

using Triple = std::array<double, 3>;

Triple converted(void (*convert)(const double*, double*), Triple components) {
    convert(components.data(), components.data());
    return components;
}

auto is_near(const Triple& expected) {
    return testing::Pointwise(testing::DoubleNear(1e-12), expected);
}

/// HLS to RGB as the textbooks give it: channel n is L - a * clamp(min(k - 3, 9 - k), -1, 1), with
/// a = S * min(L, 1 - L) and k = (n + H / 30) mod 12 for n = 0 (red), 8 (green) and 4 (blue).
Triple textbook_hls_to_rgb(double hue, double lightness, double saturation) {
    const double a = saturation * std::min(lightness, 1 - lightness);
    const auto channel = [&](double n) {
        double k = std::fmod(n + hue / 30, 12);
        if (k < 0)
            k += 12;
        return lightness - a * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0);
    };
    return {channel(0), channel(8), channel(4)};
}

} // namespace

TEST(ColourSpaces, AgreeWithWellKnownColours) {
    const struct {
        Triple rgb, hls, hsv;
    } colours[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0.3, 0.3, 0.3}, {0, 0.3, 0}, {0, 0, 0.3}},
        {{1, 0, 0}, {0, 0.5, 1}, {0, 1, 1}},
        {{1, 0.5, 0}, {30, 0.5, 1}, {30, 1, 1}},
        {{0, 0.5, 0}, {120, 0.25, 1}, {120, 1, 0.5}},
        {{0.25, 0.5, 0.75}, {210, 0.5, 0.5}, {210, 2.0 / 3, 0.75}},
        {{1, 0, 1}, {300, 0.5, 1}, {300, 1, 1}},
        {{1, 0.5, 0.75}, {330, 0.75, 1}, {330, 0.5, 1}},
    };
    for (const auto& [rgb, hls, hsv] : colours) {
        EXPECT_THAT(converted(gsrgb_to_hls, rgb), is_near(hls));
        EXPECT_THAT(converted(gsrgb_to_hsv, rgb), is_near(hsv));
        EXPECT_THAT(converted(gshls_to_rgb, hls), is_near(rgb));
        EXPECT_THAT(converted(gshsv_to_rgb, hsv), is_near(rgb));
    }
}

TEST(ColourSpaces, TakeAnyHsvHueModuloAFullTurn) {
    for (const double hue : {-1140.0, -420.0, -60.0, 660.0, 3900.0})
        EXPECT_THAT(converted(gshsv_to_rgb, {hue, 1, 1}), is_near({1, 0, 1})) << hue;
}

TEST(ColourSpaces, TakeAnyHlsHueModuloAFullTurn) {
    for (const auto& [lightness, saturation] :
         {std::pair{0.5, 1.0}, {0.25, 0.6}, {0.8, 0.3}, {0.5, 0.01}}) {
        for (int step = 0; step <= 16000; ++step) {
            const double hue = -2000 + step * 0.25;
            const Triple expected = textbook_hls_to_rgb(hue, lightness, saturation);
            ASSERT_THAT(converted(gshls_to_rgb, {hue, lightness, saturation}), is_near(expected))
                << hue << " " << lightness << " " << saturation;
            Triple through_colour;
            gsColour(qvHLS_COLOUR, Triple{hue, lightness, saturation}.data())
                .rgb(through_colour.data());
            ASSERT_THAT(through_colour, is_near(expected)) << hue;
        }
    }
    // Red and yellow, two and more turns round.
    EXPECT_THAT(converted(gshls_to_rgb, {720, 0.5, 1}), is_near({1, 0, 0}));
    EXPECT_THAT(converted(gshls_to_rgb, {780, 0.5, 1}), is_near({1, 1, 0}));
    EXPECT_THAT(converted(gshls_to_rgb, {-360, 0.5, 1}), is_near({1, 0, 0}));
}

TEST(Colour, ComesBackFromARoundThroughEveryModel) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> channel(0, 1);
    for (int i = 0; i < 1000; ++i) {
        const Triple start{channel(random), channel(random), channel(random)};
        Triple c;
        gsColour(start.data()).hls(c.data());
        gsColour(qvHLS_COLOUR, c.data()).hsv(c.data());
        gsColour(qvHSV_COLOUR, c.data()).hls(c.data());
        gsColour(qvHLS_COLOUR, c.data()).rgb(c.data());
        ASSERT_THAT(c, is_near(start));
    }
}

TEST(Colour, KeepsItsModelWhenAChannelIsReplaced) {
    for (const qvColourType model : {qvRGB_COLOUR, qvHLS_COLOUR, qvHSV_COLOUR, qvINDEX_COLOUR}) {
        gsColour colour(model, Triple{0.9, 0.4, 0.7}.data());
        const Triple expected{colour.red(), 0.95, colour.blue()};
        colour.green(0.95);
        EXPECT_EQ(colour.type(), model);
        EXPECT_THAT((Triple{colour.red(), colour.green(), colour.blue()}), is_near(expected));
    }
}

TEST(Colour, RoundsChannelsAndDoesNotClampThem) {
    const gsColour colour(0.5, 1, 2);
    short wide[3];
    unsigned char narrow[3];
    colour.rgb(wide);
    colour.rgb(narrow);
    EXPECT_THAT(wide, ElementsAre(128, 255, 510));
    EXPECT_THAT(narrow, ElementsAre(128, 255, 254));
}

TEST(Colour, ComparesIndicesOrElseChannels) {
    EXPECT_TRUE(equal(gsColour(3, 1, 0, 0), gsColour(3), 1e-5));
    EXPECT_FALSE(equal(gsColour(3), gsColour(4), 1e-5));
    EXPECT_FALSE(equal(gsColour(0), gsColour(), 1e-5));
    EXPECT_TRUE(equal(gsColour("lime"), gsColour(qvHSV_COLOUR, Triple{120, 1, 1}.data()), 1e-5));
    EXPECT_FALSE(equal(gsColour(0, 0, 0.25), gsColour(), 0.25));
    EXPECT_TRUE(gsColour(0.2, 0.2, 0.2).white(1e-5));
    EXPECT_FALSE(gsColour(1, 1, 0.9).white(1e-5));
}

TEST(Colour, WithAnUnknownModelReportsAndWritesNothing) {
    ErrorLog errors;
    gsColour colour(qvMAX_COLOUR_TYPE, Triple{1, 2, 3}.data());
    const std::string before = printed(colour);
    Triple output{7, 8, 9};
    colour.rgb(output.data());
    colour.hls(output.data());
    colour.red(0.5);
    EXPECT_THAT(errors.take(), ElementsAre(2280, 2280, 2280));
    EXPECT_THAT(output, ElementsAre(7, 8, 9));
    EXPECT_EQ(printed(colour), before);
}

TEST(Colour, PrintsLabelsOnlyWhenVerbose) {
    const gsColour colour(7, 1, 0.5, 0);
    EXPECT_EQ(printed(colour), "gsColour {\n  of type INDEX_COLOUR\n"
                               "  colour space is <1,0.5,0>\n  index is 7\n}\n");
    EXPECT_EQ(printed_tersely(colour), "gsColour {\n3\n<1,0.5,0>\n7\n}\n");
    EXPECT_EQ(printed(gsRGBColour(colour)), "gsRGBColour {\n  colour is < 1 , 0.5 , 0 >\n}\n");
}

TEST(ColourUtils, ReadAndWriteColoursAsText) {
    EXPECT_EQ(gsColourUtils::to_hex(gsColour(1, 0.5, 0)), "ff8000");
    EXPECT_EQ(gsColourUtils::hex_to_rgb("0aFf80"), gsRGB(10, 255, 128));
    EXPECT_TRUE(gsColourUtils::hex_to_rgb("0aff8").invalid());
    EXPECT_TRUE(gsColourUtils::hex_to_rgb("0affzz").invalid());

    std::istringstream in("255 51 0  1 2");
    gsColour colour(5);
    EXPECT_TRUE(gsColourUtils::read_colour_255(in, colour));
    EXPECT_FALSE(gsColourUtils::read_colour_255(in, colour));
    std::ostringstream out;
    gsColourUtils::write_colour_255(gsColourUtils::attenuate(colour, 2), out);
    EXPECT_EQ(out.str(), "510 102 0");
}

TEST(PackedColour, IsReadFromTextAndIsRedWhenThatFails) {
    const std::pair<const char*, const char*> cases[] = {
        {"#00FF80", "00ff80"}, {"d000255128", "00ff80"}, {"D000255128", "ff0000"},
        {"#zzzzzz", "ff0000"}, {"#12", "ff0000"},        {"d999999999", "e7e7e7"},
        {"Black", "000000"},   {"GREY", "c0c0c0"},       {"magenta", "ff00ff"},
        {"", "ff0000"},        {nullptr, "ff0000"},      {"#-00001", "ffffff"}};
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(gsRGB(text).as_hex(), hex) << utString(text);
        EXPECT_FALSE(gsRGB(text).invalid());
    }
}

TEST(PackedColour, PrintsInHexadecimalWithoutChangingTheStream) {
    std::ostringstream out;
    gsRGB(256 + 10, 11, -1).print_hex(out);
    out.width(3);
    out << 16 << ", " << gsRGB(10, 11, 255);
    EXPECT_EQ(out.str(), "0a0bff 16, 10 11 255");
}

TEST(NumberedColours, SpreadLowBitsOverTheChannelsAndDecodeAgain) {
    const std::pair<int, int> cases[] = {{1, 0x800000}, {2, 0x008000},   {4, 0x000080},
                                         {8, 0x400000}, {255, 0xe0e0c0}, {-1, 0xffffff}};
    gsRGB colour;
    for (const auto& [number, packed] : cases) {
        gsIntRGB::encode(number, colour);
        EXPECT_EQ(colour.packed(), packed);
    }
    for (int number = 1; number <= gsIntRGB::max_val(); number *= 2) {
        unsigned char red = 0, green = 0, blue = 0;
        gs_int_rgb_encode(number, red, green, blue);
        EXPECT_EQ(gs_int_rgb_decode(red, green, blue), number);
    }
}

TEST(RandomColours, FollowTheSeedAndNeverRepeat) {
    const gsRGB first = gsRandomColours(5).generate();
    EXPECT_EQ(gsRandomColours(5).generate(), first);

    gsRandomColours colours(5);
    EXPECT_TRUE(colours.add(first));
    EXPECT_FALSE(colours.add(first));
    std::set<int> seen{first.packed()};
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(seen.insert(colours.generate().packed()).second);
}
