/*
 * Checks the packed 32-bit pixel, the image built from it, the window onto another image and the
 * single row, mostly by comparing exact bytes. Values go in through one overload and come back
 * through another or as a raw word, so a slip in channel order or rounding shows. PlainImage plays
 * the foreign class in copies and comparisons, and OwnRowsImage lends rows from a vector to the
 * test of the change stamp. Images made with new are reference counted and let go through a handle
 * or unreference(); the others live on the stack.
 */
#include <qvs/base/error_codes.h>
#include <qvs/base/handle.h>
#include <qvs/texture/image.h>

#include "support/errors.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;

/// An image of another class: plain arrays of red, green and blue, with no alpha.
class PlainImage : public qvImage {
public:
    PlainImage(int width, int height) : the_width(width), the_rgb(3 * width * height, 0) {}

    int width() const override { return the_width; }
    // The height is not stored but worked out from the array: 12 shorts at width 2 give 12 / 3 / 2
    // = 2. The width is a divisor here, so it must not be zero.
    int height() const override { return static_cast<int>(the_rgb.size()) / 3 / the_width; }
    void get_pixel(int x, int y, short* rgb) const override {
        std::copy_n(&the_rgb[at(x, y)], 3, rgb);
    }
    void set_pixel(int x, int y, const short* rgb) override {
        std::copy_n(rgb, 3, &the_rgb[at(x, y)]);
    }
    qvImageType type() const override { return qvImageType{7}; }

    // The overrides from here on exist to make the class concrete. The getters leave their output
    // argument unwritten, so colours pass in and out through the two short overloads alone.
    void set_all(const gsColour&) override {}
    void get_pixel(int, int, gsColour&) const override {}
    void get_pixel(int, int, double*) const override {}
    void set_pixel(int, int, const gsColour&) override {}
    void set_pixel(int, int, const double*) override {}
    void get_alpha(int, int, short*) const override {}
    void get_alpha(int, int, double*) const override {}
    void set_alpha(int, int, short) override {}
    void set_alpha(int, int, double) override {}
    void print(std::ostream&, int) const override {}

private:
    // Index of the red value; green and blue follow it. At width 2, pixel (1, 1) starts at 3 * (1
    // * 2 + 1) = 9. There is no range check, so x and y must lie inside the image.
    std::size_t at(int x, int y) const { return 3 * (static_cast<std::size_t>(y) * the_width + x); }

    int the_width;
    std::vector<short> the_rgb;
};

// Widens the channels to int, so that ElementsAre compares and prints them as numbers in the order
// red, green, blue, alpha.
std::vector<int> rgba(const qvVellImage& image, int x, int y) {
    giColour colour;
    image.get_pixel(x, y, colour);
    return {colour.r, colour.g, colour.b, colour.a};
}

TEST(PixelWord, HoldsRedInTheLowestByteAndAlphaInTheHighest) {
    EXPECT_EQ(gsVellImageCoder::encode(0x11, 0x22, 0x33, 0x44), 0x44332211u);
    unsigned char r, g, b, a;
    gsVellImageCoder::decode(0xFF804020u, r, g, b, a);
    EXPECT_THAT((std::vector<int>{r, g, b, a}), ElementsAre(0x20, 0x40, 0x80, 0xFF));

    // 300 is 0x12C and leaves 0x2C, -1 leaves 0xFF and 128 is 0x80. The top byte 0x7F comes from
    // the word passed in, since the three channels carry no alpha.
    const short channels[3] = {300, -1, 128};
    const qvPixelWord word = gsVellImageCoder::rgb_to_pixel(0x7F000000, channels);
    EXPECT_EQ(word, 0x7F80FF2C) << "channels wrap to 8 bits, and alpha is kept";
    double alpha;
    // 0.5 is stored as the byte 128 (127.5 + 0.5), so it reads back as 128 / 255, about 0.502, and
    // not as 0.5.
    gsVellImageCoder::pixel_to_alpha(gsVellImageCoder::alpha_to_pixel(word, 0.5), &alpha);
    EXPECT_DOUBLE_EQ(alpha, 128 / 255.0);
}

TEST(PixelWord, TakesTheLowByteOfAScaledDoubleAndZeroForNaN) {
    // 1e300 and NaN fit no integer type, and converting them directly would be undefined behaviour
    // in C++. The table therefore fixes a result for both: 255 and 0.
    struct Case {
        double value;
        int byte;
    };
    // 2.0 * 255 + 0.5 truncates to 510, whose low byte is 254; -0.5 gives -127, that is 129.
    const Case cases[] = {{0.0, 0},    {1.0, 255},   {0.5, 128},       {2.0, 254},
                          {-0.5, 129}, {1e300, 255}, {std::nan(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(gsVellImageCoder::channel_byte(c.value), c.byte) << c.value;
}

TEST(VellImage, StartsTransparentBlackAndKeepsWhatEachWriteSays) {
    qvVellImage image("test", 3, 2);
    EXPECT_STREQ(image.name(), "test");
    EXPECT_EQ(image.type(), qvVELL_IMAGE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.get_pixel(x, y), 0) << x << ", " << y;
    }

    // Shorts wrap instead of saturating: 300 - 256 = 44. The write also turns the transparent
    // pixel opaque, because three channels without alpha imply 255.
    const short wide[3] = {300, 0, 0};
    image.set_pixel(0, 0, wide);
    EXPECT_THAT(rgba(image, 0, 0), ElementsAre(44, 0, 0, 255));

    const double half[3] = {1.0, 0.5, 0.0};
    image.set_pixel(1, 0, half);
    EXPECT_THAT(rgba(image, 1, 0), ElementsAre(255, 128, 0, 255));
    double back[3];
    image.get_pixel(1, 0, back);
    EXPECT_THAT(back, ElementsAre(1.0, 128 / 255.0, 0.0));

    // Two ways of writing a colour over alpha 17: set_pixel_rgb leaves the 17 alone, while
    // set_pixel with a gsColour resets alpha to 255.
    image.set_pixel(2, 1, 1, 2, 3, 17);
    image.set_pixel_rgb(2, 1, gsRGB(9, 8, 7));
    EXPECT_THAT(rgba(image, 2, 1), ElementsAre(9, 8, 7, 17));
    image.set_pixel(2, 1, gsColour(0, 0, 1));
    EXPECT_THAT(rgba(image, 2, 1), ElementsAre(0, 0, 255, 255));
    image.set_pixel_alpha(2, 1, 3);
    // 261 wraps to 5, as the colour channels do.
    image.set_alpha(1, 0, short{256 + 5});
    EXPECT_EQ(image.get_pixel_alpha(2, 1), 3);
    EXPECT_EQ(image.get_pixel_alpha(1, 0), 5);

    image.set_all(gsColour(0.0, 1.0, 0.0));
    // Opaque green as a word: alpha 0xFF on top, blue 0, green 0xFF, red 0 at the bottom. The next
    // check shows that get_row takes y and is then indexed by x.
    EXPECT_EQ(image.get_pixel(0, 1), 0xFF00FF00);
    EXPECT_EQ(image.get_pixel(0, 1), image.get_row(1)[0]);
}

TEST(VellImage, CopiesTheCommonBlockWithAlphaAndBackgroundFromAnotherVellImage) {
    qvVellImage big("big", 3, 3);
    // Each pixel carries its own position as a colour, so a shifted or transposed copy could not
    // pass.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            big.set_pixel(x, y, x + 1, y + 1, 0, 40);
    }
    big.transparent_background().transparent(1);
    big.transparent_background().colour(gsColour(1, 0, 0));
    big.pixel_size_mm(0.25);

    // Neither image contains the other: 3 x 3 and 2 x 4 share a block 2 wide and 3 high. Pixel (1,
    // 2) is the last one inside it, and row 3 of the small image keeps its zeros.
    qvVellImage small("small", 2, 4);
    small.become(utCOPY, big);
    EXPECT_THAT(rgba(small, 1, 2), ElementsAre(2, 3, 0, 40));
    EXPECT_EQ(small.get_pixel(0, 3), 0) << "outside the common block";
    EXPECT_TRUE(small.transparent_background().equal(big.transparent_background()));
    // become() takes over pixels and background but not the pixel size, which stays at 0.0
    // although the source has 0.25.
    EXPECT_EQ(small.pixel_size_mm(), 0.0);

    const qvVellImage copy(utCOPY, big);
    EXPECT_STREQ(copy.name(), "copy");
    EXPECT_TRUE(copy.equal(big));
}

TEST(VellImage, CopiesAnotherClassOfImageAsOpaqueColoursAndKeepsItsBackground) {
    PlainImage plain(2, 2);
    const short colour[3] = {10, 20, 30};
    plain.set_pixel(1, 1, colour);

    qvVellImage image("vell", 2, 2);
    // Alpha 9 gives the copy something to overwrite: the source has black at (0, 0), and the
    // result must be opaque black with no trace of the old alpha.
    image.set_pixel(0, 0, 1, 1, 1, 9);
    image.transparent_background().transparent(1);
    image.become(utCOPY, plain);
    EXPECT_THAT(rgba(image, 1, 1), ElementsAre(10, 20, 30, 255));
    EXPECT_THAT(rgba(image, 0, 0), ElementsAre(0, 0, 0, 255));
    EXPECT_TRUE(image.transparent_background().transparent());

    // The copying constructor copies through the derived class, which the base cannot reach.
    const qvVellImage copy(utCOPY, plain);
    EXPECT_THAT(rgba(copy, 1, 1), ElementsAre(10, 20, 30, 255));
    // The cast selects the overload for a general image, which has to work out the class of its
    // argument at run time.
    EXPECT_TRUE(copy.equal(static_cast<const qvImage*>(&plain)));
}

TEST(VellImage, ComparesAlphaItselfButNotAgainstAnotherClass) {
    qvVellImage a("a", 2, 2), b("b", 2, 2);
    EXPECT_TRUE(a.equal(b));
    b.set_pixel_alpha(1, 0, 1);
    EXPECT_FALSE(a.equal(b));
    // Through the base pointer the alpha still counts, because the object behind it is a
    // qvVellImage.
    EXPECT_FALSE(a.equal(static_cast<const qvImage*>(&b)));

    std::ostringstream report;
    EXPECT_FALSE(a.equal(b, &report));
    EXPECT_EQ(report.str(), "Pixel differs at (1, 0): (0, 0, 0, 0) (0, 0, 0, 1)");

    // b still has alpha 1 at (1, 0), yet it equals the black PlainImage in both directions:
    // against a class without alpha only the colours are compared.
    PlainImage plain(2, 2);
    EXPECT_TRUE(b.equal(static_cast<const qvImage*>(&plain)));
    EXPECT_TRUE(plain.equal(&b));

    // Each of these differs from the 2 x 2 image in one dimension, so each comparison adds one
    // message. The messages end without a newline and run together in the report.
    const qvVellImage narrow("n", 1, 2), low("l", 2, 1);
    report.str("");
    EXPECT_FALSE(a.equal(narrow, &report));
    EXPECT_FALSE(a.equal(low, &report));
    EXPECT_EQ(report.str(), "Widths differ: 2 vs 1Heights differ: 2 vs 1");
}

TEST(VellSubImage, WritesThroughToItsParentAndReleasesIt) {
    auto* parent = new qvVellImage("parent", 10, 10);
    // A new image starts with no references, so the test takes one itself. The window adds a
    // second and gives it back at the end of its scope.
    parent->reference();
    parent->set_pixel(5, 6, 0x12345678);
    {
        // The window is 4 x 4 with its corner at (2, 3) of the parent. Its pixel (3, 3) is
        // therefore the parent's (5, 6), and its (0, 0) is the parent's (2, 3).
        qvVellSubImage window("window", parent, 4, 4, 2, 3);
        EXPECT_EQ(parent->reference_count(), 2);
        EXPECT_EQ(window.width(), 4);
        EXPECT_EQ(window.height(), 4);
        window.set_pixel(0, 0, 0x0000FF00);
        EXPECT_EQ(window.get_pixel(3, 3), 0x12345678);
        EXPECT_EQ(qvVellSubImage::ic_count(), 1);
    }
    EXPECT_EQ(parent->reference_count(), 1);
    EXPECT_EQ(parent->get_pixel(2, 3), 0x0000FF00);
    EXPECT_EQ(parent->get_pixel(5, 6), 0x12345678);
    // Drops the last reference, which destroys the parent. The count of live images reaches 0 only
    // if no other image is still alive.
    parent->unreference();
    EXPECT_EQ(qvVellImage::ic_count(), 0);
}

/// An image of rows that the application owns and writes itself.
class OwnRowsImage : public qvVellImage {
public:
    // Two rows of two pixels: elements 0 and 1, then 2 and 3. The image points into the vector,
    // which must hold at least four elements, outlive the image and not reallocate meanwhile.
    explicit OwnRowsImage(std::vector<qvPixelWord>& pixels)
        : qvVellImage("own", 2, {pixels.data(), pixels.data() + 2}) {}
};

TEST(VellImage, ItsPixelStampChangesWithEveryChangeOfThePixelsAndOnlyThen) {
    // Tells whether an edit moved the stamp. Only inequality is tested, so nothing here relies on
    // the stamp growing.
    const auto changes = [](qvVellImage& image, const std::function<void(qvVellImage&)>& edit) {
        const std::uint64_t before = image.pixels_version().value();
        edit(image);
        return image.pixels_version().value() != before;
    };
    const gsColour red(1, 0, 0);
    const double rgb[3] = {0.1, 0.2, 0.3};
    const short shorts[3] = {1, 2, 3};
    const qvHandle<qvVellImage> other(new qvVellImage("other", 2, 2));
    // The coordinates stay at 0 or 1, so that the same edits also fit the 2 x 2 window used below.
    const std::pair<const char*, std::function<void(qvVellImage&)>> edits[] = {
        {"word", [](qvVellImage& i) { i.set_pixel(1, 1, qvPixelWord(0x11223344)); }},
        {"colour", [&](qvVellImage& i) { i.set_pixel(0, 1, red); }},
        {"doubles", [&](qvVellImage& i) { i.set_pixel(0, 1, rgb); }},
        {"shorts", [&](qvVellImage& i) { i.set_pixel(0, 1, shorts); }},
        {"channels", [](qvVellImage& i) { i.set_pixel(1, 0, 1, 2, 3, 4); }},
        {"rgb", [](qvVellImage& i) { i.set_pixel_rgb(1, 0, gsRGB(9, 8, 7)); }},
        {"alpha", [](qvVellImage& i) { i.set_pixel_alpha(1, 0, 7); }},
        {"set_alpha", [](qvVellImage& i) { i.set_alpha(0, 0, short(9)); }},
        {"set_alpha double", [](qvVellImage& i) { i.set_alpha(0, 0, 0.5); }},
        {"set_all_alpha", [](qvVellImage& i) { i.set_all_alpha(3); }},
        {"set_all", [&](qvVellImage& i) { i.set_all(red); }},
        {"become", [&](qvVellImage& i) { i.become(utCOPY, *other); }},
    };
    for (const auto& [name, edit] : edits) {
        const qvHandle<qvVellImage> image(new qvVellImage("img", 3, 3));
        EXPECT_TRUE(changes(*image, edit)) << name;
        EXPECT_FALSE(changes(*image,
                             [](qvVellImage& i) {
                                 gsColour colour;
                                 i.get_pixel(0, 0, colour);
                                 i.equal(&i);
                             }))
            << name << ": reading changes nothing";
        // A window shares the stamp of the pixels it shows, both ways.
        const qvHandle<qvVellImage> window(new qvVellSubImage("w", image.get(), 2, 2, 1, 1));
        EXPECT_TRUE(changes(*image, [&](qvVellImage&) { edit(*window); })) << name;
        // This repeats the edit just made through the window, so the same values are written again
        // and the stamp must still move. Member edits count as changes whatever the content;
        // become() even copies zeros over zeros in its first run.
        EXPECT_TRUE(changes(*window, edit)) << name;
    }

    // A row handed out is followed by content for as long as the image lives.
    const qvHandle<qvVellImage> image(new qvVellImage("img", 2, 2));
    // Writes through this pointer call no member function, so the image can notice them only by
    // looking at the pixels. Hence 5 over 0 counts as a change and 5 over 5 does not.
    qvPixelWord* row = image->row(1);
    image->pixels_version().value();
    EXPECT_FALSE(changes(*image, [](qvVellImage&) {}));
    EXPECT_TRUE(changes(*image, [&](qvVellImage&) { row[1] = 5; }));
    EXPECT_FALSE(changes(*image, [&](qvVellImage&) { row[1] = 5; })) << "the same content";
    // An edit through a member must not end the watch on the row handed out earlier.
    image->set_pixel(0, 0, qvPixelWord(1));
    EXPECT_TRUE(changes(*image, [&](qvVellImage&) { row[0] = 6; })) << "after a member edit";

    // Rows owned elsewhere are followed from the start.
    std::vector<qvPixelWord> pixels(4);
    OwnRowsImage own(pixels);
    own.pixels_version().value();
    // Element 3 is pixel (1, 1). No row was requested from this image, yet the outside write must
    // be noticed.
    EXPECT_TRUE(changes(own, [&](qvVellImage&) { pixels[3] = 8; }));
    EXPECT_FALSE(changes(own, [](qvVellImage&) {}));
}

TEST(VellImageRow, ReportsAMissingOrNegativeCountAndHoldsNothing) {
    ErrorLog errors;
    // Both constructors report an error and still yield a usable row of zero pixels. The log keeps
    // the order of the calls, negative count first.
    EXPECT_EQ(gsVellImageRow(-3).npx(), 0);
    EXPECT_EQ(gsVellImageRow().npx(), 0);
    EXPECT_THAT(errors.take(),
                ElementsAre(qvERR_IMAGE_ROW_NEGATIVE_WIDTH, qvERR_IMAGE_ROW_WITHOUT_WIDTH));

    gsVellImageRow row(2);
    const double grey[3] = {0.5, 0.5, 0.5};
    row.set_pixel(1, grey);
    EXPECT_EQ(row.get_pixel(1), static_cast<qvPixelWord>(0xFF808080));
    EXPECT_EQ(row.get_pixel(0), 0);
}

TEST(VellImage, PrintsItsSizeAndOnRequestItsPixels) {
    qvVellImage image("dot", 1, 1);
    image.set_pixel(0, 0, 1, 2, 3, 255);
    std::ostringstream brief, full;
    image.print(brief, 0);
    image.print(full, 1);
    // The second argument of print() decides whether the rows follow this head. The pixel word
    // prints as a signed number: 0xFF030201 is 4278387201, and less 2^32 that is -16580095.
    const std::string head = "qvVellImage {\n  Name:   dot\n  Width:  1\n  Height: 1\n";
    EXPECT_EQ(brief.str(), head + "}\n");
    EXPECT_EQ(full.str(), head + "  Pixel row: 0:-\ngsVellImageRow {\n  the_npx: 1\n  {\n"
                                 "    pixel 0: -16580095 - rgba: 1, 2, 3, 255\n  }\n}\n}\n");
}

} // namespace
