/*
 * Checks the coding of pixel rows as printable characters, and then the image files built from
 * such rows. The first tests call the static coder on bare strings, comparing codes, pixels, run
 * counts and reported errors. The later ones write or hand-craft a file, read it back through the
 * reader and compare names, sizes and pixels. Readers and writers are stateful: the header comes
 * before the images, and read_image then hands them over one by one until it returns null.
 * ErrorLog gathers the codes reported since the last take(), so each check sees only the errors of
 * the calls just before it.
 */
#include <qvs/base/error_codes.h>
#include <qvs/base/text_buffer.h>
#include <qvs/texture/vell_image_file.h>

#include "support/errors.h"
#include "support/temporary_file.h"

#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <random>
#include <regex>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Image = std::unique_ptr<qvVellImage>;

qvPixelWord opaque(unsigned r, unsigned g, unsigned b) {
    return static_cast<qvPixelWord>(gsVellImageCoder::encode(r, g, b, 255));
}

const qvPixelWord black = opaque(0, 0, 0), white = opaque(255, 255, 255), blue = opaque(0, 0, 255);

// Also checks that the length the coder returns is the length of the string it filled. The check
// is non-fatal, so the code is still returned and the caller's comparison shows what was produced.
std::string encoded(const std::vector<qvPixelWord>& pixels) {
    qvString code(0);
    const int length =
        gsVellImageCoder::encode_tcol_row(pixels.data(), static_cast<int>(pixels.size()), code);
    EXPECT_EQ(length, code.length());
    return code.text();
}

/// Decodes from a buffer of exactly the code's length, so that a read beyond it is caught.
struct Decoded {
    int whole;
    std::vector<qvPixelWord> pixels;
};

// The count is passed to the decoder as a variable and comes back as the number of pixels decoded,
// so the final resize trims the vector to those. Asking for 3 pixels from "*2oooo" returns 2.
Decoded decoded(const std::string& code, int npixels) {
    // A std::string has a readable terminator after its last character, which would hide a read
    // one past the end; this array has none.
    const auto buffer = std::make_unique<char[]>(code.size());
    std::copy(code.begin(), code.end(), buffer.get());
    // The filler differs from the colours the tests expect, so a pixel that was counted but not
    // written shows up in a comparison.
    std::vector<qvPixelWord> pixels(std::max(npixels, 0), 0x12345678);
    const int whole = gsVellImageCoder::decode_tcol_row(buffer.get(), static_cast<int>(code.size()),
                                                        pixels.data(), npixels);
    pixels.resize(npixels);
    return {whole, pixels};
}

std::vector<qvPixelWord> pixels_of(const qvVellImage& image) {
    std::vector<qvPixelWord> pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels.insert(pixels.end(), image.get_row(y), image.get_row(y) + image.width());
    return pixels;
}

// Binary mode keeps line ends as given, which the carriage return test needs. The stream is a
// temporary, so the file is flushed and closed before the function returns and can be read at
// once.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// Every image that a file holds, reading until the first failure; none when the header fails.
struct FileContents {
    int header = 0;
    std::vector<Image> images;
    bool all_read = false;
};

// Whether the file opened is not looked at here, because read_header returns 0 for a file that did
// not open. Images read before a failure stay in the result, with all_read left false.
FileContents read_file(const std::string& path) {
    FileContents contents;
    int ok = 0;
    gsVellImageRead reader(path.c_str(), ok);
    contents.header = reader.read_header();
    if (!contents.header)
        return contents;
    for (int i = 0; i < reader.num_images(); ++i) {
        // The caller owns what read_image returns, so it goes straight into a unique_ptr; null
        // means that the image could not be read.
        Image image(reader.read_image());
        if (!image)
            return contents;
        contents.images.push_back(std::move(image));
    }
    contents.all_read = true;
    return contents;
}

/// A palette image of 3 by 2 whose rows run right to left, and a true-colour image of 2 by 2
/// whose rows run bottom to top.
const std::string two_images = "  A TEST FILE\n"
                               " *\n"
                               "    2\n"
                               "   @palette    @true\n"
                               " pal\n"
                               "     3     2     2     2     0     0     0     1     0\n"
                               "     0     0     0     0     0     0\n"
                               " 255 0 0  0 255 0  0 0 255  10 20 300\n"
                               "     6\n"
                               " 000102\n"
                               "     4\n"
                               " *303\n"
                               " true\n"
                               "     2     2    24     1     0     0     0     0     1\n"
                               "     0     0     0     0     0     0\n"
                               "     8\n"
                               " oooo\n"
                               " 0000\n"
                               "     6\n"
                               " *2003o\n";

// A digit is a character counted from '0', so 'o' is 63, and four digits hold the 24 bits of a
// colour. The prefixes '*', '+' and '&' announce a run count of one, two or three digits: "+16" is
// 1 * 64 + 6 = 70. A single pixel gets no prefix.
TEST(VellImageCode, CodesRunsBehindPrefixesOfOneTwoOrThreeDigits) {
    EXPECT_EQ(encoded(std::vector(70, black)), "+160000");
    EXPECT_EQ(encoded({white, white}), "*2oooo");
    EXPECT_EQ(encoded({blue}), "003o");
    // 262143 is 64 * 64 * 64 - 1, the largest count that three ordinary digits can express, so
    // this is the longest run that still fits behind one prefix.
    EXPECT_EQ(encoded(std::vector(262143, white)), "&ooooooo");
    EXPECT_EQ(encoded({}), "");
    // Alpha is not coded, but it splits runs.
    EXPECT_EQ(encoded({white, white & 0x00FFFFFF}), "oooooooo");
    // 0x123456 splits into the six-bit groups 4, 35, 17 and 22, which are the characters '4', 'S',
    // 'A' and 'F'.
    EXPECT_EQ(encoded({opaque(0x12, 0x34, 0x56)}), "4SAF");

    EXPECT_EQ(gsVellImageCoder::code_to_pixel("4SAF"), opaque(0x12, 0x34, 0x56));
    char digits[3];
    gsVellImageCoder::index_to_code(4095, digits, 2);
    EXPECT_EQ(std::string(digits, 2), "oo");
    EXPECT_EQ(gsVellImageCoder::code_to_index("oo", 2), 4095);
    // 'p' is one past the last digit. Taken as 64 it would give 64 * 64 + 1 = 4097, but an index
    // of two digits keeps only 12 bits, which leaves 1. Run counts treat 'p' differently, as a
    // later test shows.
    EXPECT_EQ(gsVellImageCoder::code_to_index("p1", 2), 1);
}

// The first run takes the full 262143 and the second the remaining 37857, which is 9 * 4096 + 15 *
// 64 + 33, hence the digits '9', '?' and 'Q'. The colour is repeated after each prefix.
TEST(VellImageCode, SplitsRunsLongerThanThreeDigitsCount) {
    const std::string code = encoded(std::vector(300000, blue));
    EXPECT_EQ(code, "&ooo003o&9?Q003o");
    EXPECT_EQ(decoded(code, 300000).pixels, std::vector(300000, blue));
}

// The position is advanced past the prefix and its digits, so it ends on the first digit of the
// colour. A code that starts with a digit has no prefix: the count is 1 and the position stays
// put. Elsewhere 'p' is worth 64 times its place, so "+p0" is 64 * 64 = 4096.
TEST(VellImageCode, ReadsRunCountsWithPAsSixtyFourInItsPlace) {
    struct Case {
        const char* code;
        int count;
        int pos;
    } cases[] = {
        {"*p", 64, 2},       {"*0", 0, 2},      {"+p0", 4096, 3}, {"+0p", 64, 3},
        {"&p00", 262144, 4}, {"&0p0", 4096, 4}, {"&00p", 64, 4},  {"\n", 0, 1},
        {"0000", 1, 0},      {"*", 0, 1}, // cut short
    };
    for (const Case& c : cases) {
        int pos = 0;
        EXPECT_EQ(gsVellImageCoder::get_run_length(c.code, pos), c.count) << c.code;
        EXPECT_EQ(pos, c.pos) << c.code;
    }
    ErrorLog errors;
    int pos = 0;
    // An unknown character is reported, skipped and treated as a run of one, so decoding can go on
    // with the digits behind it.
    EXPECT_EQ(gsVellImageCoder::get_run_length("!0000", pos), 1);
    EXPECT_EQ(pos, 1);
    EXPECT_THAT(errors.take(), ElementsAre(qvERR_IMAGE_CODE_BAD_CHARACTER));
}

TEST(VellImageCode, DecodesRunsAndReportsTooManyOrTooFewPixels) {
    ErrorLog errors;
    EXPECT_EQ(decoded("*p0000", 64).pixels, std::vector(64, black));
    EXPECT_EQ(decoded("*00000", 0).pixels, std::vector<qvPixelWord>());
    EXPECT_THAT(errors.take(), IsEmpty());

    // The run of 3 is clipped to the 2 pixels asked for, and the blue pixel after it is dropped.
    // The result still counts as whole, so an excess is only reported.
    const Decoded more = decoded("*3oooo003o", 2);
    EXPECT_EQ(more.whole, 1);
    EXPECT_EQ(more.pixels, std::vector(2, white));
    EXPECT_THAT(errors.take(), ElementsAre(qvERR_IMAGE_CODE_TOO_MANY_PIXELS));

    // The code ends cleanly between pixels, so the result is 1 although a pixel is missing. A
    // caller must therefore compare the returned count as well as the result.
    const Decoded fewer = decoded("*2oooo", 3);
    EXPECT_EQ(fewer.whole, 1);
    EXPECT_EQ(fewer.pixels, std::vector(2, white));
    EXPECT_THAT(errors.take(), ElementsAre(qvERR_IMAGE_CODE_TOO_SHORT));
}

// The code uses each prefix length once, so the cuts fall inside prefixes, inside colours and
// between pixels. The counts are 70, 1, 2 and, from "&010", 64. Each cut must give exactly one
// error and either a zero result or fewer pixels than asked for.
TEST(VellImageCode, NeverReadsPastACodeThatIsCutShort) {
    const std::string code = "+16oooo003o*2AAAA&010oooo";
    const int npixels = 70 + 1 + 2 + 64;
    ASSERT_EQ(decoded(code, npixels).pixels.size(), npixels);
    ErrorLog errors;
    for (std::size_t cut = 0; cut < code.size(); ++cut) {
        const Decoded part = decoded(code.substr(0, cut), npixels);
        EXPECT_FALSE(part.whole && static_cast<int>(part.pixels.size()) == npixels) << cut;
        EXPECT_THAT(errors.take(), ElementsAre(qvERR_IMAGE_CODE_TOO_SHORT)) << cut;
    }
}

// Here a pixel is a two-digit index, and the six shorts make two palette entries. "01" picks the
// second entry, "*202" is a run of two with index 2, which does not exist, and "00" picks the
// first. The bad index is reported once for its run, not once per pixel.
TEST(VellImageCode, DecodesPaletteIndicesAndGivesBlackBeyondThePalette) {
    ErrorLog errors;
    const short palette[] = {300, 2, 3, 4, 5, 6};
    std::vector<qvPixelWord> pixels(4);
    int npixels = 4;
    EXPECT_EQ(gsVellImageCoder::decode_pcol_row("01*20200", 8, 1, palette, pixels.data(), npixels),
              1);
    EXPECT_EQ(npixels, 4);
    EXPECT_THAT(pixels, ElementsAre(opaque(4, 5, 6), black, black, opaque(44, 2, 3)));
    EXPECT_THAT(errors.take(), ElementsAre(qvERR_IMAGE_CODE_INDEX_RANGE));
}

// In the palette image the first row holds indices 0, 1, 2 and comes out as blue, green, red
// because it runs right to left; "*303" fills the second row with index 3. In the other image the
// two blues are coded last but come first, as its rows run upwards. The white and black row has a
// length of 8 spread over two lines, so a row may continue on the next line.
TEST(VellImageFile, ReadsPalettesFlipsAndCarriageReturns) {
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf);
        const TemporaryFile file("two.vell");
        write_text(file.path(),
                   crlf ? std::regex_replace(two_images, std::regex("\n"), "\r\n") : two_images);
        int ok = 0;
        gsVellImageRead reader(file.path().c_str(), ok);
        ASSERT_EQ(ok, 1);
        ASSERT_EQ(reader.read_header(), 1);
        EXPECT_STREQ(reader.title(), "A TEST FILE");
        EXPECT_EQ(reader.num_images(), 2);

        const Image palette(reader.read_image());
        ASSERT_TRUE(palette);
        EXPECT_STREQ(palette->name(), "PAL");
        EXPECT_EQ(palette->width(), 3);
        EXPECT_EQ(palette->height(), 2);
        // The palette's shorts keep their low bytes: 300 gives 44.
        EXPECT_THAT(pixels_of(*palette),
                    ElementsAre(blue, opaque(0, 255, 0), opaque(255, 0, 0), opaque(10, 20, 44),
                                opaque(10, 20, 44), opaque(10, 20, 44)));
        EXPECT_EQ(palette->transparent_background().transparent(), 0);

        const Image colour(reader.read_image());
        ASSERT_TRUE(colour);
        EXPECT_STREQ(colour->name(), "TRUE");
        EXPECT_THAT(pixels_of(*colour), ElementsAre(blue, blue, white, black));

        EXPECT_EQ(reader.read_image(), nullptr);
    }
}

// Each image covers its own case: varying colours, a single pixel, no pixels at all, a row long
// enough to need two runs, and many empty rows. Alpha and the transparent background are set on
// purpose, to show that neither survives: what is read back has alpha 255 and no transparency.
TEST(VellImageFile, ReadsBackTheSizeAndColoursOfWrittenImages) {
    std::vector<Image> images;
    images.emplace_back(new qvVellImage("Gradient", 70, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 70; ++x)
            images[0]->set_pixel(x, y, x / 7 * 25, y * 100, 255 - x, x % 3 ? 255 : 17);
    }
    images.emplace_back(new qvVellImage("dot", 1, 1));
    images[1]->set_pixel(0, 0, 1, 2, 3, 0);
    images[1]->transparent_background().transparent(1);
    images.emplace_back(new qvVellImage("nothing", 0, 0));
    images.emplace_back(new qvVellImage("wide", 300000, 1));
    images[3]->set_all(gsColour(1.0, 0.0, 0.5));
    images.emplace_back(new qvVellImage("tall", 0, 100000));
    // The writer takes plain pointers, while the vector of unique_ptr keeps ownership and must
    // outlive the write.
    std::vector<qvVellImage*> array;
    for (const Image& image : images)
        array.push_back(image.get());

    const TemporaryFile file("written.vell");
    int ok = 0;
    gsVellImageWrite writer(file.path().c_str(), 0, ok);
    ASSERT_EQ(ok, 1);
    // The writer is still alive when the file is read below, so write_file itself must have passed
    // everything on to the file. No separate write_header call is needed first.
    EXPECT_EQ(writer.write_file(array.data(), 5), 1);
    // Five names fill a line of the index, which then ends with an empty one.
    EXPECT_THAT(file.contents(), testing::HasSubstr("   @tall       \n\n Gradient\n"));
    // A six-digit height stays apart from the width.
    EXPECT_THAT(file.contents(), testing::HasSubstr("     0 100000    24"));

    const FileContents back = read_file(file.path());
    ASSERT_TRUE(back.all_read);
    ASSERT_EQ(back.images.size(), 5u);
    // The file holds " Gradient" as it was given, so the change to upper case happens on reading.
    const char* names[] = {"GRADIENT", "DOT", "NOTHING", "WIDE", "TALL"};
    for (std::size_t i = 0; i < 5; ++i) {
        const qvVellImage& original = *images[i];
        const qvVellImage& image = *back.images[i];
        EXPECT_STREQ(image.name(), names[i]);
        ASSERT_EQ(image.width(), original.width()) << i;
        ASSERT_EQ(image.height(), original.height()) << i;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(image.get_pixel_rgb(x, y), original.get_pixel_rgb(x, y)) << x << y;
                ASSERT_EQ(image.get_pixel_alpha(x, y), 255);
            }
        }
        EXPECT_EQ(image.transparent_background().transparent(), 0);
    }
}

// Names in the index are separated by blanks, so a blank inside a name would split it. Leading and
// inner blanks and tabs come back as underscores, trailing blanks are dropped, an empty name
// becomes "_", and names are cut to eight characters: "longer than 8" gives "LONGER_T".
TEST(VellImageFile, WritesNamesAndTitlesThatReadBack) {
    std::vector<Image> images;
    for (const char* name : {"", "  lead", "two words", "tab\there", "trail  ", "longer than 8"})
        images.emplace_back(new qvVellImage(name, 1, 1));
    std::vector<qvVellImage*> array;
    for (const Image& image : images) {
        image->set_all(gsColour(0.2, 0.4, 0.6));
        array.push_back(image.get());
    }
    const std::string title(80, 'T');
    const TemporaryFile file("names.vell");
    int ok = 0;
    // Three characters too many are passed, and the title must come back as its first 80. The
    // writer is a temporary, so it is gone before the reader opens the file.
    EXPECT_EQ(gsVellImageWrite(file.path().c_str(), 0, ok, (title + "cut").c_str())
                  .write_file(array.data(), 6),
              1);

    int opened = 0;
    gsVellImageRead reader(file.path().c_str(), opened);
    ASSERT_EQ(reader.read_header(), 1);
    EXPECT_EQ(reader.title(), title);
    std::vector<std::string> names;
    // The loop ends at the first null, so the six names expected below also prove that no image
    // failed to read.
    while (const Image image{reader.read_image()})
        names.push_back(image->name());
    EXPECT_THAT(names, ElementsAre("_", "__LEAD", "TWO_WORD", "TAB_HERE", "TRAIL", "LONGER_T"));
}

TEST(VellImageFile, ReadsAcceptableRowsAndRejectsShortOnes) {
    // Supplies a valid header for a single image, so that whatever a case gets wrong lies in the
    // image's own sizes or rows.
    const auto file_of = [](const std::string& header_and_rows) {
        return "  T\n *\n    1\n   @a\n a\n" + header_and_rows;
    };
    // An empty list of errors with reads false means that the image is refused without a report.
    // In the palette case, 13 bits would need 8192 entries, while two digits reach only 64 * 64 =
    // 4096.
    struct Case {
        std::string text;
        bool reads;
        std::vector<int> errors;
    } cases[] = {
        {file_of("     2     1    24     1     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n     6\n *3oooo\n"),
         true,
         {qvERR_IMAGE_CODE_TOO_MANY_PIXELS}},
        {file_of("     2     1    24     1     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n     4\n oooo\n"),
         false,
         {qvERR_IMAGE_CODE_TOO_SHORT}},
        {file_of("     1     1    13     2     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n"),
         false,
         {}}, // a palette too big for two digits
        {file_of("    -1     1    24     1     0     0     0     0     0\n"), false, {}},
        {file_of("     1     1    24     3     0     0     0     0     0\n"), false, {}},
        {file_of("     1     1    24     1     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n    -4\n"),
         false,
         {}},
        {file_of("     1     1    24     1     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n     3\n oooo\n"),
         false,
         {}}, // a word beyond the coded length
        {file_of("     1     1    24     1     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n    80\n " +
                 std::string(80, '0') + "\n"),
         false,
         {}}, // a word longer than a line
        {file_of("     1     1    24     1     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n     3\n ooo\n"),
         false,
         {qvERR_IMAGE_CODE_TOO_SHORT}}, // ends inside a pixel
        {file_of("     1     1    24     1     0     0     0     0     0\n"
                 "     0     0     0     0     0     0\n     5\n oooo*\n"),
         false,
         {qvERR_IMAGE_CODE_TOO_SHORT}}, // ends inside a prefix
        {file_of("2000000000 2000000000 24 1 0 0 0 0 0 0 0 0 0 0 0\n"),
         false,
         {}}, // more than memory can hold
        {file_of("1000000000 1000000000 24 1 0 0 0 0 0 0 0 0 0 0 0\n     0\n"),
         false,
         {qvERR_IMAGE_CODE_TOO_SHORT}}, // takes memory only as rows arrive
    };
    const TemporaryFile file("rows.vell");
    for (const Case& c : cases) {
        ErrorLog errors;
        write_text(file.path(), c.text);
        const FileContents back = read_file(file.path());
        // Sizes belong to the images and not to the header, so the header reads well even where
        // the width is negative or enormous.
        EXPECT_EQ(back.header, 1) << c.text;
        EXPECT_EQ(back.all_read, c.reads) << c.text;
        EXPECT_EQ(errors.take(), c.errors) << c.text;
    }
}

// In turn these lack everything, lack the marker line, have another text in its place, count no
// images, list a name without '@', list fewer names than counted, and have a title one character
// over the limit of 80.
TEST(VellImageFile, RejectsHeadersThatDoNotFollowTheLayout) {
    const std::string headers[] = {
        "",
        "  title\n",
        "  title\n no marker\n    1\n   @a\n",
        "  title\n *\n    0\n",
        "  title\n *\n    2\n   @a   b\n",
        "  title\n *\n    2\n   @a\n",
        "  " + std::string(81, 'T') + "\n *\n    1\n   @a\n",
    };
    const TemporaryFile file("headers.vell");
    for (const std::string& header : headers) {
        write_text(file.path(), header);
        EXPECT_EQ(read_file(file.path()).header, 0) << header;
    }
    // The indentation is not required, and a bare '@' passes as an empty name.
    write_text(file.path(), "*\n*\n 1 @\n");
    EXPECT_EQ(read_file(file.path()).header, 1);
}

// Misuse returns 0 or null and reports an error, without spoiling the object for the correct calls
// that follow. The order of the expected codes is the order of the failing calls.
TEST(VellImageFile, ReportsCallsOutOfOrder) {
    ErrorLog errors;
    const TemporaryFile file("order.vell");
    int ok = 0;
    qvVellImage image("one", 1, 1);
    qvVellImage* images[] = {&image};
    {
        gsVellImageWrite writer(file.path().c_str(), 0, ok);
        EXPECT_EQ(writer.write_header(images, 1), 1);
        EXPECT_EQ(writer.write_header(images, 1), 0);
        // An explicit write_header beforehand is accepted here, and write_file reports nothing
        // about it. After this call the writer is finished, and both functions refuse further
        // work.
        EXPECT_EQ(writer.write_file(images, 1), 1);
        EXPECT_EQ(writer.write_file(images, 1), 0);
        EXPECT_EQ(writer.write_header(images, 1), 0);
    }
    EXPECT_THAT(errors.take(),
                ElementsAre(qvERR_IMAGE_WRITE_HEADER_TWICE, qvERR_IMAGE_WRITE_ALREADY_WRITTEN,
                            qvERR_IMAGE_WRITE_ALREADY_WRITTEN));
    {
        // Appending writes no header and leaves the count, so the file still holds one image.
        gsVellImageWrite appending(file.path().c_str(), 1, ok);
        EXPECT_EQ(appending.write_header(images, 1), 0);
        EXPECT_EQ(appending.write_file(images, 1), 1);
        EXPECT_THAT(errors.take(), ElementsAre(qvERR_IMAGE_WRITE_HEADER_TWICE));
    }
    {
        gsVellImageRead reader(file.path().c_str(), ok);
        EXPECT_EQ(reader.read_image(), nullptr);
        EXPECT_EQ(reader.read_header(), 1);
        EXPECT_EQ(reader.read_header(), 0);
        EXPECT_TRUE(Image(reader.read_image()));
        // Running out of images also gives null but reports nothing, unlike reading before the
        // header.
        EXPECT_EQ(reader.read_image(), nullptr);
        EXPECT_THAT(errors.take(),
                    ElementsAre(qvERR_IMAGE_READ_WITHOUT_HEADER, qvERR_IMAGE_READ_HEADER_TWICE));
    }

    // The directory does not exist, so opening must fail. Each constructor reports that once and
    // clears ok, and each later call reports again that no file is open.
    const std::string nowhere = file.path() + ".missing/file";
    gsVellImageWrite unopened(nowhere.c_str(), 0, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(unopened.write_header(images, 1), 0);
    EXPECT_EQ(unopened.write_file(images, 1), 0);
    gsVellImageRead unread(nowhere.c_str(), ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(unread.read_header(), 0);
    EXPECT_EQ(unread.read_image(), nullptr);
    EXPECT_THAT(errors.take(),
                ElementsAre(qvERR_IMAGE_WRITE_CANNOT_OPEN, qvERR_IMAGE_WRITE_FILE_NOT_OPEN,
                            qvERR_IMAGE_WRITE_FILE_NOT_OPEN, qvERR_IMAGE_READ_CANNOT_OPEN,
                            qvERR_IMAGE_READ_FILE_NOT_OPEN, qvERR_IMAGE_READ_FILE_NOT_OPEN));
}

TEST(VellImageFile, SaysWhenTheStreamFails) {
    qvVellImage image("one", 1000, 1000);
    qvVellImage* images[] = {&image};
    int ok = 0;
    // On Linux this device opens normally but fails every write for lack of space. Since output is
    // buffered, the failure appears only once the buffer is flushed, so ok is 1 and write_file has
    // to notice it.
    gsVellImageWrite writer("/dev/full", 0, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(writer.write_file(images, 1), 0);

    // A header of many names fills the stream's buffer by itself.
    const std::vector<qvVellImage*> many(20000, &image);
    gsVellImageWrite header_writer("/dev/full", 0, ok);
    EXPECT_EQ(header_writer.write_header(many.data(), static_cast<int>(many.size())), 0);
}

// The last character that matters is the final 'o' of the last row. A cut at its index loses it
// and must fail; the only cut beyond that drops just the closing newline, and the file still reads
// in full.
TEST(VellImageFile, FailsCleanlyAtEveryTruncation) {
    const std::size_t last = two_images.find_last_not_of(" \n");
    const TemporaryFile file("cut.vell");
    for (std::size_t cut = 0; cut < two_images.size(); ++cut) {
        ErrorLog errors;
        write_text(file.path(), two_images.substr(0, cut));
        EXPECT_EQ(read_file(file.path()).all_read, cut > last) << cut;
        // Which errors are reported depends on the cut, so they are taken and dropped unchecked.
        errors.take();
    }
}

TEST(VellImageFile, SurvivesDamagedFiles) {
    // The fixed seed gives the same sequence of damage on each run, so a failure can be repeated.
    std::mt19937 random(12);
    const TemporaryFile file("damaged.vell");
    int decoded = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        ErrorLog errors;
        std::string text = two_images;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // At most four edits of at most three characters each shorten the text by 12 at the
            // most, so it never becomes empty and the remainder is always defined.
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = static_cast<char>(random());
                break;
            case 1:
                text.erase(at, 1 + random() % 3);
                break;
            default:
                // The string has 17 characters, so the remainder cannot pick its terminator. They
                // are the ones with a meaning in the format, which gets the damage past the
                // simplest checks more often than random bytes would.
                text.insert(at, 1, "0123456789 \n*+&p-"[random() % 17]);
            }
        }
        write_text(file.path(), text);
        const FileContents back = read_file(file.path());
        for (const Image& image : back.images) {
            // Every pixel of what was read must be there to read.
            EXPECT_EQ(pixels_of(*image).size(),
                      static_cast<std::size_t>(image->width()) * image->height());
        }
        decoded += back.all_read;
        errors.take();
    }
    // At least one damaged file must still read to its end; otherwise the trials might all have
    // stopped early and tested little of the row decoding.
    EXPECT_GT(decoded, 0);
}

} // namespace
