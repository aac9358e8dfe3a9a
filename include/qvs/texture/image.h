#pragma once

#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/texture_enums.h>
#include <qvs/platform/container/versioned_arr.h>
#include <qvs/platform/geometry/colour.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/texture/transparent_background.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class qvString;

/// A pixel of a Vell image packed into 32 bits as 0xAABBGGRR: red in the lowest byte, alpha 255
/// for opaque in the highest.
using qvPixelWord = std::int32_t;

/// Packs and unpacks pixel words. A channel given as a short keeps its low 8 bits; one given as a
/// double from 0 to 1 becomes the low 8 bits of value * 255 + 0.5, truncated toward zero.
class gsVellImageCoder {
public:
    static constexpr std::uint32_t the_alpha_255 = 0xFF000000u;
    static constexpr std::uint32_t the_alpha_0 = 0;
    static constexpr std::uint32_t alpha_255() { return the_alpha_255; }
    static constexpr std::uint32_t alpha_0() { return the_alpha_0; }

    static constexpr std::uint32_t encode(unsigned char r, unsigned char g, unsigned char b,
                                          unsigned char a) {
        return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 |
               std::uint32_t{a} << 24;
    }
    static constexpr void decode(std::uint32_t word, unsigned char& r, unsigned char& g,
                                 unsigned char& b, unsigned char& a) {
        r = word & 0xFF;
        g = word >> 8 & 0xFF;
        b = word >> 16 & 0xFF;
        a = word >> 24 & 0xFF;
    }
    static constexpr void set_rgb(std::uint32_t& word, unsigned char r, unsigned char g,
                                  unsigned char b) {
        word = (word & the_alpha_255) | encode(r, g, b, 0);
    }
    static constexpr void set_alpha(std::uint32_t& word, unsigned char a) {
        word = (word & ~the_alpha_255) | encode(0, 0, 0, a);
    }

    /// The word with its colour replaced and its alpha kept.
    static qvPixelWord rgb_to_pixel(qvPixelWord word, const short* rgb);
    static qvPixelWord rgb_to_pixel(qvPixelWord word, const double* rgb);
    static void pixel_to_rgb(qvPixelWord word, short* rgb);
    static void pixel_to_rgb(qvPixelWord word, double* rgb);
    /// The word with its alpha replaced and its colour kept.
    static qvPixelWord alpha_to_pixel(qvPixelWord word, short a);
    static qvPixelWord alpha_to_pixel(qvPixelWord word, double a);
    static void pixel_to_alpha(qvPixelWord word, short* a);
    static void pixel_to_alpha(qvPixelWord word, double* a);

    /// The byte that a channel from 0 to 1 becomes. NaN gives 0.
    static unsigned char channel_byte(double value);
    static unsigned char channel_byte(short value) { return static_cast<unsigned char>(value); }

    static void initialise() {}

    // The text code of the image file. A digit from 0 to 63 is the character '0' + digit, so
    // digits run from '0' to 'o'; a character reads as the digit (code + 16) mod 64. A pixel is
    // four digits of 0xRRGGBB and a palette index two, each behind a run prefix when it repeats:
    // '*' and one count digit, '+' and two, or '&' and three.

    /// The longest run that one prefix codes.
    static constexpr int max_run = 262143;

    /// Appends the code of `n` pixels and returns the number of characters appended. Alpha is
    /// not coded, but pixels that differ in alpha alone start a new run.
    static int encode_tcol_row(const qvPixelWord* pixels, int n, qvString& out);
    /// Decodes `length` characters of true-colour code into at most `npixels` pixels, which come
    /// out opaque, and sets `npixels` to the number made. Reports error 1670 for a character that
    /// starts no run, 1680 for a code of more pixels (then fills all `npixels` and keeps the
    /// count) and 1690 for fewer. Returns 0 when the code ends inside a prefix or a pixel, having
    /// read nothing beyond it; else 1.
    static int decode_tcol_row(const char* code, int length, qvPixelWord* pixels, int& npixels);
    /// The same for palette indices into `palette`, red, green and blue shorts for each of
    /// 2^`bits` entries. An index beyond them reports error 1700 and gives black.
    static int decode_pcol_row(const char* code, int length, int bits, const short* palette,
                               qvPixelWord* pixels, int& npixels);
    /// The count of the run that starts at `pos` in a zero-terminated code, stepping `pos` past
    /// its prefix: 1 where there is none, 0 for a line feed. A character that is neither a prefix
    /// nor a digit reports error 1670 and counts 1. A prefix cut short by the end counts 0.
    static int get_run_length(const char* code, int& pos);
    /// Four characters, with no terminating zero.
    static void pixel_to_code(qvPixelWord pixel, char* code);
    /// The opaque pixel of four characters.
    static qvPixelWord code_to_pixel(const char* code);
    /// `ndigits` characters of the low 6 * `ndigits` bits of `value`, most significant first.
    static void index_to_code(int value, char* code, int ndigits);
    static int code_to_index(const char* code, int ndigits);
};

/// A raster image: a counted object that is also a pixel map of `width()` by `height()`. Pixels
/// are addressed x (column) first, from 0; no accessor checks its coordinates.
class qvImage : public qvBase {
public:
    UT_DECLARE_TYPE(qvImage, qvBase);

    qvImage() = default;
    qvImage(const qvImage&) = delete;
    qvImage& operator=(const qvImage&) = delete;

    /// Not used by the library; 0 when an image is made, and not copied by `become`.
    double pixel_size_mm() const { return the_pixel_size_mm; }
    void pixel_size_mm(double size) { the_pixel_size_mm = size; }

    /// Copies the pixels of the block that both images cover, as opaque colours; the rest of this
    /// image stays as it was.
    virtual qvImage& become(utCopy, const qvImage& other);
    virtual void set_all(const gsColour& colour) = 0;
    virtual void get_pixel(int x, int y, gsColour& colour) const = 0;
    /// Red, green and blue from 0 to 1.
    virtual void get_pixel(int x, int y, double* rgb) const = 0;
    virtual void set_pixel(int x, int y, const gsColour& colour) = 0;
    virtual void set_pixel(int x, int y, const double* rgb) = 0;
    virtual void get_alpha(int x, int y, short* alpha) const = 0;
    virtual void get_alpha(int x, int y, double* alpha) const = 0;
    virtual void set_alpha(int x, int y, short alpha) = 0;
    virtual void set_alpha(int x, int y, double alpha) = 0;
    virtual qvImageType type() const = 0;
    /// The same size and the same red, green and blue everywhere; alpha is not compared.
    virtual int equal(const qvImage* other) const;
    /// With `full`, the pixels too.
    virtual void print(std::ostream& out, int full) const = 0;

    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Red, green and blue from 0 to 255.
    virtual void get_pixel(int x, int y, short* rgb) const = 0;
    virtual void set_pixel(int x, int y, const short* rgb) = 0;

    gsColour get_pixel(int x, int y) const;
    void get_pixel_unsigned(int x, int y, unsigned char* rgb) const;
    void set_pixel_unsigned(int x, int y, const unsigned char* rgb);

protected:
    /// Copies nothing: the pixels can only be copied once the derived image exists, so its own
    /// copying constructor calls `become`.
    qvImage(utCopy, const qvImage&) {}

private:
    double the_pixel_size_mm = 0.0;
};

/// A pixel row that stands alone. The rows of a Vell image are views into one block instead.
class gsVellImageRow {
public:
    /// The count that the default constructor uses; negative until it is set.
    static int the_constructor_npx;

    /// Reports error 1640 for a negative count and holds no pixels. Every word starts at 0.
    explicit gsVellImageRow(int npx);
    /// Takes `the_constructor_npx`; while that is negative, reports error 1630 and holds none.
    gsVellImageRow();

    int npx() const { return the_npx; }
    qvPixelWord get_pixel(int i) const { return the_pixels[i]; }
    void get_pixel(int i, short* rgb) const;
    void get_pixel(int i, double* rgb) const;
    void get_alpha(int i, short* alpha) const;
    void get_alpha(int i, double* alpha) const;
    void set_pixel(int i, qvPixelWord word) { the_pixels[i] = word; }
    /// Both make the pixel opaque.
    void set_pixel(int i, const short* rgb);
    void set_pixel(int i, const double* rgb);
    void set_alpha(int i, short alpha);
    void set_alpha(int i, double alpha);
    qvPixelWord& get_pixel_ref(int i) { return the_pixels[i]; }
    const qvPixelWord* get_row() const { return the_pixels.data(); }
    qvPixelWord* get_row() { return the_pixels.data(); }

    void print(std::ostream& out) const;

private:
    int the_npx = 0;
    std::vector<qvPixelWord> the_pixels;
};

/// A named image of packed RGBA pixels, stored row after row in one block. Its size is fixed.
///
/// The pixels carry a stamp, which every member that changes them marks. A row handed out by
/// `row` may be written at any time after, so from then on the stamp watches the pixels' content
/// for as long as the image lives. A sub-image shares the stamp of the image whose pixels it
/// shows, and an image whose rows are owned elsewhere is watched from the start.
class qvVellImage : public qvImage {
public:
    UT_DECLARE_TYPE(qvVellImage, qvImage);
    QV_COUNT_INSTANCES(qvVellImage);

    /// Every pixel word starts at 0: transparent black.
    qvVellImage(const char* name, int width, int height);
    /// Named "copy", of the other image's size and with its pixels.
    qvVellImage(utCopy, const qvImage& other);
    ~qvVellImage() override = default;

    const char* name() const { return the_name.c_str(); }
    void new_name(const char* name);

    const gsTransparentBackground& transparent_background() const { return the_background; }
    gsTransparentBackground& transparent_background() { return the_background; }

    /// Copies the common block as whole words, alpha included, and the transparent background;
    /// from an image of another class, does what `qvImage::become` does.
    qvImage& become(utCopy, const qvImage& other) override;

    int width() const override { return the_width; }
    int height() const override { return the_height; }
    qvImageType type() const override { return qvVELL_IMAGE; }

    /// The stamp of the pixels, which changes with every change of them, however it was made.
    const coVersion& pixels_version() const { return the_pixel_owner->the_pixel_version; }

    /// Row y: `width()` contiguous words, which may be written as long as the image lives.
    qvPixelWord* row(int y) {
        open_pixels();
        return the_rows[y];
    }
    const qvPixelWord* get_row(int y) const { return the_rows[y]; }

    using qvImage::get_pixel;
    qvPixelWord get_pixel(int x, int y) const { return the_rows[y][x]; }
    void set_pixel(int x, int y, qvPixelWord word) { this->word(x, y) = word; }

    void get_pixel(int x, int y, gsColour& colour) const override;
    void get_pixel(int x, int y, double* rgb) const override;
    void get_pixel(int x, int y, short* rgb) const override;
    /// With alpha.
    void get_pixel(int x, int y, giColour& colour) const;
    void get_pixel(int x, int y, gsRGB& rgb) const;
    void get_pixel(int x, int y, gsRGB& rgb, unsigned char& alpha) const;
    gsRGB get_pixel_rgb(int x, int y) const;
    unsigned char get_pixel_alpha(int x, int y) const;

    /// These three make the pixel opaque. A colour of another model is converted to RGB.
    void set_pixel(int x, int y, const gsColour& colour) override;
    void set_pixel(int x, int y, const double* rgb) override;
    void set_pixel(int x, int y, const short* rgb) override;
    /// These take alpha from their arguments.
    void set_pixel(int x, int y, const giColour& colour);
    void set_pixel(int x, int y, const gsRGB& rgb, unsigned char alpha);
    void set_pixel(int x, int y, unsigned char r, unsigned char g, unsigned char b,
                   unsigned char a);
    /// Keeps the pixel's alpha.
    void set_pixel_rgb(int x, int y, const gsRGB& rgb);
    /// Keeps the pixel's colour.
    void set_pixel_alpha(int x, int y, unsigned char alpha);

    void get_alpha(int x, int y, short* alpha) const override;
    void get_alpha(int x, int y, double* alpha) const override;
    void set_alpha(int x, int y, short alpha) override;
    void set_alpha(int x, int y, double alpha) override;
    void set_all_alpha(short alpha);
    /// Makes every pixel opaque in the colour.
    void set_all(const gsColour& colour) override;

    int equal(const qvImage* other) const override;
    /// Compares whole words, alpha included. A report stream hears of the first difference.
    int equal(const qvVellImage& other, std::ostream* report = nullptr) const;

    void print(std::ostream& out, int full) const override;

protected:
    /// An image whose rows are given and owned elsewhere, as a sub-image's are.
    qvVellImage(const char* name, int width, std::vector<qvPixelWord*> rows);
    void print_rows(std::ostream& out) const;

private:
    friend class gsVellImageRead;
    friend class qvVellSubImage;
    /// Takes over `width` * `height` pixels, row after row.
    qvVellImage(const char* name, int width, int height, std::vector<qvPixelWord> pixels);

    /// For a change of the pixels.
    qvPixelWord& word(int x, int y) {
        pixels_changed();
        return the_rows[y][x];
    }
    qvPixelWord word(int x, int y) const { return the_rows[y][x]; }
    void pixels_changed() { the_pixel_owner->the_pixel_version.changed(); }
    /// Has the stamp watch the pixels, which something handed out may write from now on.
    void open_pixels() { the_pixel_owner->watch_pixels(); }
    void watch_pixels() { the_pixel_version.watch(this, &hash_pixels); }
    static std::uint64_t hash_pixels(const void* image);

    std::vector<qvPixelWord> the_pixels;
    std::vector<qvPixelWord*> the_rows;
    /// The image whose stamp stands for the pixels: this one, or the root of a sub-image.
    qvVellImage* the_pixel_owner = this;
    coVersion the_pixel_version;
    int the_width;
    int the_height;
    std::string the_name;
    gsTransparentBackground the_background;
};

/// A window onto a rectangle of another Vell image, whose pixels it reads and writes. It holds a
/// reference on the parent. The window must lie inside the parent: that is not checked.
class qvVellSubImage : public qvVellImage {
public:
    UT_DECLARE_TYPE(qvVellSubImage, qvVellImage);
    QV_COUNT_INSTANCES(qvVellSubImage);

    qvVellSubImage(const char* name, qvVellImage* parent, int width, int height, int x0, int y0);
    /// Releases the parent, which the last release deletes.
    ~qvVellSubImage() override;

    void print(std::ostream& out, int full) const override;

private:
    qvVellImage* the_parent;
};
