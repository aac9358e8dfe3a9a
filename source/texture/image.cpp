/*
 * Packs colour channels into 32-bit pixel words and builds rows, images and windows onto images
 * from them. gsVellImageCoder does the packing, and gsVellImageRow and qvVellImage pass their
 * channel reads and writes through it. qvImage copies and compares through short channels, which
 * qvVellImage replaces with work on whole words when both sides are Vell images. An image reaches
 * its pixels through a table of row pointers, into its own storage or into rows owned elsewhere; a
 * sub-image is such a table pointing into its parent. Setting a colour from shorts, doubles or a
 * gsColour starts a fresh word, so alpha has to be set after colour.
 */
#include <qvs/texture/image.h>

#include <qvs/base/error.h>
#include <qvs/base/error_codes.h>
#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>

namespace {

// The coder's channel functions take std::uint32_t, so a pixel word passes through here on the way
// in and through word_of on the way out.
std::uint32_t bits(qvPixelWord word) {
    return static_cast<std::uint32_t>(word);
}

qvPixelWord word_of(std::uint32_t bits) {
    return static_cast<qvPixelWord>(bits);
}

/// Red, green, blue and alpha, each from 0 to 255.
struct Channels {
    unsigned char r, g, b, a;

    // decode fills all four members through references, so none is left unset.
    explicit Channels(qvPixelWord word) { gsVellImageCoder::decode(bits(word), r, g, b, a); }
};

} // namespace

// A value from 0 to 1 becomes the nearest byte: 0.5 gives 127.5 + 0.5, so 128, and 1.0 gives
// 255.5, cut to 255. The final cast keeps the low eight bits, so a value outside that range wraps
// instead of stopping at an end: 2.0 gives 510, stored as 254.
unsigned char gsVellImageCoder::channel_byte(double value) {
    // Saturating first keeps a value beyond every integer, or NaN, defined.
    return static_cast<unsigned char>(ut_saturate<long long>(value * 255 + 0.5));
}

// The word passed in supplies whatever set_rgb leaves alone, so the caller decides the alpha by
// its choice of word.
qvPixelWord gsVellImageCoder::rgb_to_pixel(qvPixelWord word, const short* rgb) {
    std::uint32_t result = bits(word);
    set_rgb(result, channel_byte(rgb[0]), channel_byte(rgb[1]), channel_byte(rgb[2]));
    return word_of(result);
}

qvPixelWord gsVellImageCoder::rgb_to_pixel(qvPixelWord word, const double* rgb) {
    std::uint32_t result = bits(word);
    set_rgb(result, channel_byte(rgb[0]), channel_byte(rgb[1]), channel_byte(rgb[2]));
    return word_of(result);
}

void gsVellImageCoder::pixel_to_rgb(qvPixelWord word, short* rgb) {
    const Channels c(word);
    rgb[0] = c.r;
    rgb[1] = c.g;
    rgb[2] = c.b;
}

// Byte 255 comes out as exactly 1.0, and channel_byte takes the results back to the same bytes:
// 128 / 255.0 times 255 plus 0.5 is about 128.5, cut to 128.
void gsVellImageCoder::pixel_to_rgb(qvPixelWord word, double* rgb) {
    const Channels c(word);
    rgb[0] = c.r / 255.0;
    rgb[1] = c.g / 255.0;
    rgb[2] = c.b / 255.0;
}

qvPixelWord gsVellImageCoder::alpha_to_pixel(qvPixelWord word, short a) {
    std::uint32_t result = bits(word);
    set_alpha(result, channel_byte(a));
    return word_of(result);
}

// Works on the whole existing word, so the colour in it is carried over while alpha is replaced.
qvPixelWord gsVellImageCoder::alpha_to_pixel(qvPixelWord word, double a) {
    std::uint32_t result = bits(word);
    set_alpha(result, channel_byte(a));
    return word_of(result);
}

void gsVellImageCoder::pixel_to_alpha(qvPixelWord word, short* a) {
    *a = Channels(word).a;
}

void gsVellImageCoder::pixel_to_alpha(qvPixelWord word, double* a) {
    *a = Channels(word).a / 255.0;
}

// The generic image

qvImage& qvImage::become(utCopy, const qvImage& other) {
    // Only the rectangle common to both images is copied; pixels of this image beyond it keep
    // their old values, and nothing is resized.
    const int w = std::min(width(), other.width());
    const int h = std::min(height(), other.height());
    short rgb[3];
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // Three shorts carry colour only, so the alpha of the other image is not passed on.
            other.get_pixel(x, y, rgb);
            set_pixel(x, y, rgb);
        }
    }
    return *this;
}

// Compares size and then red, green and blue. Two images that differ in alpha alone count as equal
// here, unlike in the comparison of two Vell images.
int qvImage::equal(const qvImage* other) const {
    if (width() != other->width() || height() != other->height())
        return 0;
    short mine[3], theirs[3];
    for (int x = 0; x < width(); ++x) {
        for (int y = 0; y < height(); ++y) {
            get_pixel(x, y, mine);
            other->get_pixel(x, y, theirs);
            if (!std::equal(mine, mine + 3, theirs))
                return 0;
        }
    }
    return 1;
}

gsColour qvImage::get_pixel(int x, int y) const {
    gsColour colour;
    get_pixel(x, y, colour);
    return colour;
}

void qvImage::get_pixel_unsigned(int x, int y, unsigned char* rgb) const {
    short channels[3];
    get_pixel(x, y, channels);
    // Each short is narrowed to a byte, which keeps its low eight bits: 300 would arrive as 44.
    std::copy_n(channels, 3, rgb);
}

void qvImage::set_pixel_unsigned(int x, int y, const unsigned char* rgb) {
    const short channels[3] = {rgb[0], rgb[1], rgb[2]};
    set_pixel(x, y, channels);
}

// Rows that stand alone

int gsVellImageRow::the_constructor_npx = -1;

gsVellImageRow::gsVellImageRow(int npx) {
    // A negative width is reported and then treated as 0, so the object is still a valid, empty
    // row and assign never sees a negative count.
    if (npx < 0) {
        qvSerr(qvERR_IMAGE_ROW_NEGATIVE_WIDTH);
        npx = 0;
    }
    the_npx = npx;
    the_pixels.assign(npx, 0);
}

gsVellImageRow::gsVellImageRow() {
    if (the_constructor_npx < 0) {
        qvSerr(qvERR_IMAGE_ROW_WITHOUT_WIDTH);
        // Without a width the error is reported and the row keeps its members' default values,
        // with no pixels assigned.
        return;
    }
    the_npx = the_constructor_npx;
    the_pixels.assign(the_npx, 0);
}

// The index is not checked here or in the other accessors of the row; it has to lie from 0 to
// the_npx - 1.
void gsVellImageRow::get_pixel(int i, short* rgb) const {
    gsVellImageCoder::pixel_to_rgb(the_pixels[i], rgb);
}

void gsVellImageRow::get_pixel(int i, double* rgb) const {
    gsVellImageCoder::pixel_to_rgb(the_pixels[i], rgb);
}

void gsVellImageRow::get_alpha(int i, short* alpha) const {
    gsVellImageCoder::pixel_to_alpha(the_pixels[i], alpha);
}

void gsVellImageRow::get_alpha(int i, double* alpha) const {
    gsVellImageCoder::pixel_to_alpha(the_pixels[i], alpha);
}

void gsVellImageRow::set_pixel(int i, const short* rgb) {
    // Starting from the_alpha_255 rather than from the stored word discards the pixel's former
    // alpha. A caller that wants its own alpha calls set_alpha afterwards.
    the_pixels[i] = gsVellImageCoder::rgb_to_pixel(word_of(gsVellImageCoder::the_alpha_255), rgb);
}

void gsVellImageRow::set_pixel(int i, const double* rgb) {
    the_pixels[i] = gsVellImageCoder::rgb_to_pixel(word_of(gsVellImageCoder::the_alpha_255), rgb);
}

void gsVellImageRow::set_alpha(int i, short alpha) {
    the_pixels[i] = gsVellImageCoder::alpha_to_pixel(the_pixels[i], alpha);
}

void gsVellImageRow::set_alpha(int i, double alpha) {
    the_pixels[i] = gsVellImageCoder::alpha_to_pixel(the_pixels[i], alpha);
}

namespace {

// Shared by rows and images, which is why it takes a bare pointer and a count. Each line shows the
// raw word beside its channels; the channels are turned into int because a stream would print an
// unsigned char as a character.
void print_row(std::ostream& out, const qvPixelWord* pixels, int npx) {
    qvPrintFrame frame(out, "gsVellImageRow");
    frame.line("  the_npx: ", npx).line("  {");
    for (int i = 0; i < npx; ++i) {
        const Channels c(pixels[i]);
        frame.line("    pixel ", i, ": ", pixels[i], " - rgba: ", int{c.r}, ", ", int{c.g}, ", ",
                   int{c.b}, ", ", int{c.a});
    }
    frame.line("  }");
}

} // namespace

void gsVellImageRow::print(std::ostream& out) const {
    print_row(out, the_pixels.data(), the_npx);
}

// Vell images

qvVellImage::qvVellImage(const char* name, int width, int height)
    : qvVellImage(name, std::max(width, 0), std::max(height, 0),
                  std::vector<qvPixelWord>(static_cast<std::size_t>(std::max(width, 0)) *
                                           static_cast<std::size_t>(std::max(height, 0)))) {}

// Takes over pixels stored row after row without gaps; there have to be at least width * height of
// them. The delegated constructor first makes a table of height null row pointers, so height must
// not be negative.
qvVellImage::qvVellImage(const char* name, int width, int height, std::vector<qvPixelWord> pixels)
    : qvVellImage(name, width, std::vector<qvPixelWord*>(height)) {
    // The move comes before the row pointers are taken, because they have to point into the
    // image's own storage. With a width of 5, row 2 starts at word 10.
    the_pixels = std::move(pixels);
    for (std::size_t y = 0; y < the_rows.size(); ++y)
        the_rows[y] = the_pixels.data() + y * the_width;
    // Pixels of its own change only through the image.
    the_pixel_version.unwatch();
}

// Builds an image on rows it does not own: the_pixels stays empty, and the rows have to outlive
// the image. The height is the number of rows, and a null name becomes an empty one.
qvVellImage::qvVellImage(const char* name, int width, std::vector<qvPixelWord*> rows)
    : the_rows(std::move(rows)), the_width(std::max(width, 0)),
      the_height(static_cast<int>(the_rows.size())), the_name(name ? name : "") {
    // Whoever owns the rows may write them without a word to the image.
    watch_pixels();
}

// Hashes the pixel contents so that a change made without notice can be found by comparing hashes.
// An image with its own storage is hashed as one block.
std::uint64_t qvVellImage::hash_pixels(const void* image) {
    const auto& self = *static_cast<const qvVellImage*>(image);
    if (!self.the_pixels.empty())
        return co_hash_bytes(self.the_pixels.data(), self.the_pixels.size() * sizeof(qvPixelWord));
    // Rows owned elsewhere need not follow one another.
    std::uint64_t hash = 0;
    // Only the words within the image's width are read, so changes beside a window do not alter
    // its hash. Multiplying before mixing in the next row makes the order of the rows count.
    const std::size_t bytes = std::size_t(self.the_width) * sizeof(qvPixelWord);
    for (const qvPixelWord* row : self.the_rows)
        hash = hash * 0x100000001B3ull ^ co_hash_bytes(row, bytes);
    return hash;
}

// The base part copies nothing, so delegating loses nothing.
qvVellImage::qvVellImage(utCopy, const qvImage& other)
    : qvVellImage("copy", other.width(), other.height()) {
    become(utCOPY, other);
}

void qvVellImage::new_name(const char* name) {
    the_name = name ? name : "";
}

// Between Vell images whole words are copied, so alpha survives, and the background comes along
// even where the sizes differ. Other kinds of image go through the base version, which passes
// colour only.
qvImage& qvVellImage::become(utCopy, const qvImage& other) {
    if (other.type() != qvVELL_IMAGE)
        return qvImage::become(utCOPY, other);
    const auto& that = static_cast<const qvVellImage&>(other);
    const int w = std::min(the_width, that.the_width);
    const int h = std::min(the_height, that.the_height);
    // Copying an image onto itself would change nothing, so it is skipped and the pixels are not
    // marked as changed.
    if (this != &that) {
        pixels_changed();
        for (int y = 0; y < h; ++y)
            std::copy_n(that.the_rows[y], w, the_rows[y]);
    }
    the_background = that.the_background;
    return *this;
}

// The route through double rgb[3] picks the overload that scales channels to 0 to 1, the form
// gsColour is built from here.
void qvVellImage::get_pixel(int x, int y, gsColour& colour) const {
    double rgb[3];
    get_pixel(x, y, rgb);
    colour = gsColour(rgb);
}

void qvVellImage::get_pixel(int x, int y, double* rgb) const {
    gsVellImageCoder::pixel_to_rgb(word(x, y), rgb);
}

void qvVellImage::get_pixel(int x, int y, short* rgb) const {
    gsVellImageCoder::pixel_to_rgb(word(x, y), rgb);
}

void qvVellImage::get_pixel(int x, int y, giColour& colour) const {
    const Channels c(word(x, y));
    colour = giColour(c.r, c.g, c.b, c.a);
}

void qvVellImage::get_pixel(int x, int y, gsRGB& rgb) const {
    rgb = get_pixel_rgb(x, y);
}

void qvVellImage::get_pixel(int x, int y, gsRGB& rgb, unsigned char& alpha) const {
    const Channels c(word(x, y));
    rgb = gsRGB(c.r, c.g, c.b);
    alpha = c.a;
}

gsRGB qvVellImage::get_pixel_rgb(int x, int y) const {
    const Channels c(word(x, y));
    return {c.r, c.g, c.b};
}

unsigned char qvVellImage::get_pixel_alpha(int x, int y) const {
    return Channels(word(x, y)).a;
}

// Ends in the overload for doubles, so the pixel's old alpha is replaced; set_pixel_rgb is the one
// that keeps it.
void qvVellImage::set_pixel(int x, int y, const gsColour& colour) {
    double rgb[3];
    colour.rgb(rgb);
    set_pixel(x, y, rgb);
}

void qvVellImage::set_pixel(int x, int y, const double* rgb) {
    word(x, y) = gsVellImageCoder::rgb_to_pixel(word_of(gsVellImageCoder::the_alpha_255), rgb);
}

void qvVellImage::set_pixel(int x, int y, const short* rgb) {
    word(x, y) = gsVellImageCoder::rgb_to_pixel(word_of(gsVellImageCoder::the_alpha_255), rgb);
}

void qvVellImage::set_pixel(int x, int y, const giColour& colour) {
    set_pixel(x, y, colour.r, colour.g, colour.b, colour.a);
}

void qvVellImage::set_pixel(int x, int y, const gsRGB& rgb, unsigned char alpha) {
    set_pixel(x, y, static_cast<unsigned char>(rgb.red()), static_cast<unsigned char>(rgb.green()),
              static_cast<unsigned char>(rgb.blue()), alpha);
}

void qvVellImage::set_pixel(int x, int y, unsigned char r, unsigned char g, unsigned char b,
                            unsigned char a) {
    word(x, y) = word_of(gsVellImageCoder::encode(r, g, b, a));
}

void qvVellImage::set_pixel_rgb(int x, int y, const gsRGB& rgb) {
    // The old alpha is read before the word is overwritten, since the called overload writes all
    // four channels.
    set_pixel(x, y, rgb, get_pixel_alpha(x, y));
}

void qvVellImage::set_pixel_alpha(int x, int y, unsigned char alpha) {
    std::uint32_t result = bits(word(x, y));
    gsVellImageCoder::set_alpha(result, alpha);
    word(x, y) = word_of(result);
}

void qvVellImage::get_alpha(int x, int y, short* alpha) const {
    gsVellImageCoder::pixel_to_alpha(word(x, y), alpha);
}

void qvVellImage::get_alpha(int x, int y, double* alpha) const {
    gsVellImageCoder::pixel_to_alpha(word(x, y), alpha);
}

void qvVellImage::set_alpha(int x, int y, short alpha) {
    word(x, y) = gsVellImageCoder::alpha_to_pixel(word(x, y), alpha);
}

void qvVellImage::set_alpha(int x, int y, double alpha) {
    word(x, y) = gsVellImageCoder::alpha_to_pixel(word(x, y), alpha);
}

void qvVellImage::set_all_alpha(short alpha) {
    for (int y = 0; y < the_height; ++y) {
        for (int x = 0; x < the_width; ++x)
            set_alpha(x, y, alpha);
    }
}

// Each pixel is written through set_pixel, so alpha is reset along with the colour.
void qvVellImage::set_all(const gsColour& colour) {
    for (int x = 0; x < the_width; ++x) {
        for (int y = 0; y < the_height; ++y)
            set_pixel(x, y, colour);
    }
}

// The kind of the other image decides what equality means: two Vell images must agree in alpha
// too, while any other kind is compared by colour only.
int qvVellImage::equal(const qvImage* other) const {
    if (other->type() == qvVELL_IMAGE)
        return equal(static_cast<const qvVellImage&>(*other));
    return qvImage::equal(other);
}

// Compares size and pixel words, not names or backgrounds. Stops at the first difference, going
// along each row from row 0, and describes it if report is not null.
int qvVellImage::equal(const qvVellImage& other, std::ostream* report) const {
    if (the_width != other.the_width) {
        if (report)
            *report << "Widths differ: " << the_width << " vs " << other.the_width;
        return 0;
    }
    if (the_height != other.the_height) {
        if (report)
            *report << "Heights differ: " << the_height << " vs " << other.the_height;
        return 0;
    }
    for (int y = 0; y < the_height; ++y) {
        for (int x = 0; x < the_width; ++x) {
            if (word(x, y) == other.word(x, y))
                continue;
            if (report) {
                // Decoded only once a difference is found and a report is wanted, so equal pixels
                // cost one comparison of words.
                const Channels a(word(x, y)), b(other.word(x, y));
                *report << "Pixel differs at (" << x << ", " << y << "): (" << int{a.r} << ", "
                        << int{a.g} << ", " << int{a.b} << ", " << int{a.a} << ") (" << int{b.r}
                        << ", " << int{b.g} << ", " << int{b.b} << ", " << int{b.a} << ")";
            }
            return 0;
        }
    }
    return 1;
}

// The name and size are always printed; the pixels, one line each, only when full is not zero.
void qvVellImage::print(std::ostream& out, int full) const {
    qvPrintFrame frame(out, "qvVellImage");
    frame.line("  Name:   ", the_name).line("  Width:  ", the_width).line("  Height: ", the_height);
    if (full)
        print_rows(out);
}

void qvVellImage::print_rows(std::ostream& out) const {
    for (int y = 0; y < the_height; ++y) {
        out << "  Pixel row: " << y << ":-\n";
        print_row(out, the_rows[y], the_width);
    }
}

// Sub-images

namespace {

// Makes the row table of a window: pixel (0, 0) of a window at x0 = 3, y0 = 2 is pixel (3, 2) of
// the parent, the same memory and not a copy. The window has to lie within the parent, as the
// offsets are applied without a check. A height of 0 or less gives no rows.
std::vector<qvPixelWord*> window_rows(const qvVellImage& parent, int height, int x0, int y0) {
    std::vector<qvPixelWord*> rows(std::max(height, 0));
    for (std::size_t r = 0; r < rows.size(); ++r)
        // Not `row`, which would have the parent watch its pixels: the window marks its stamp.
        rows[r] = const_cast<qvPixelWord*>(parent.get_row(y0 + static_cast<int>(r))) + x0;
    return rows;
}

} // namespace

qvVellSubImage::qvVellSubImage(const char* name, qvVellImage* parent, int width, int height, int x0,
                               int y0)
    : qvVellImage(name, width, window_rows(*parent, height, x0, y0)), the_parent(parent) {
    // The window's rows point into the parent's pixels, so it holds a reference to the parent for
    // as long as it lives.
    the_parent->reference();
    // The window changes the parent's pixels, and the parent the window's.
    the_pixel_version.unwatch();
    // Taking the parent's owner, rather than the parent itself, lets a window onto a window share
    // the owner its parent already uses.
    the_pixel_owner = parent->the_pixel_owner;
}

qvVellSubImage::~qvVellSubImage() {
    // Gives back the reference taken in the constructor. The rows may dangle from here on, so
    // nothing may read the window's pixels after this.
    the_parent->unreference();
}

void qvVellSubImage::print(std::ostream& out, int full) const {
    qvPrintFrame frame(out, "qvVellSubImage");
    // Passing 0 prints the parent's name and size without its pixels; the rows printed afterwards
    // are the window's own.
    the_parent->print(out, 0);
    if (full)
        print_rows(out);
}
