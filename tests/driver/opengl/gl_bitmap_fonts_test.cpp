/*
 * Checks the built-in bitmap fonts for text and markers, their printed form, and the list that
 * picks a marker font by size. A font must be selected before its glyphs can be fetched, while its
 * metrics are read by index. Glyphs are stored bottom row first, four bytes to a row, with the
 * leftmost pixel in the highest bit. The last test reads the marker font's text form in step with
 * these glyphs and compares them pixel by pixel.
 */
#include <qvs/driver/opengl/gl_bitmap_fonts.h>
#include <qvs/font/default_fonts.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The first byte of each row of a glyph, top row first.
std::vector<int> top_down_first_bytes(const unsigned char* glyph, int rows) {
    std::vector<int> bytes;
    // Row 0 is the bottom one, so counting down gives the order in which a glyph is seen. Only the
    // eight leftmost pixels are covered, and wider glyphs need the next byte as well.
    for (int r = rows - 1; r >= 0; --r)
        bytes.push_back(glyph[4 * r]);
    return bytes;
}

TEST(GLBitmapFonts, HaveTheirMetrics) {
    struct Case {
        qvOGLFontType type;
        int index;
        gsOGLFontInfo info;
    };
    // The values stand in the order of the comparisons below. A marker's origin is its middle
    // pixel, size / 2 rounded down: 3 for 7, 4 for 9, 6 for 13, 9 for 19.
    const Case cases[] = {
        {qvOGL_FONT_TYPE_TEXT, 0, {32, 126, 8, 13, 0, 2, 10, 0}},
        {qvOGL_FONT_TYPE_MARKERS, 0, {0, 11, 7, 7, 3, 3, 7, 7}},
        {qvOGL_FONT_TYPE_MARKERS, 1, {0, 11, 9, 9, 4, 4, 9, 9}},
        {qvOGL_FONT_TYPE_MARKERS, 2, {0, 11, 13, 13, 6, 6, 13, 13}},
        {qvOGL_FONT_TYPE_MARKERS, 3, {0, 11, 19, 19, 9, 9, 19, 19}},
    };
    for (const Case& c : cases) {
        const gsOGLFontDefs defs(c.type);
        gsOGLFontInfo info;
        defs.get_font_info(c.index, info);
        EXPECT_EQ(info.min_char, c.info.min_char);
        EXPECT_EQ(info.max_char, c.info.max_char);
        EXPECT_EQ(info.width, c.info.width);
        EXPECT_EQ(info.height, c.info.height);
        EXPECT_EQ(info.xorig, c.info.xorig);
        EXPECT_EQ(info.yorig, c.info.yorig);
        EXPECT_EQ(info.xmove, c.info.xmove);
        EXPECT_EQ(info.ymove, c.info.ymove);
    }
    gsOGLFontDefs markers(qvOGL_FONT_TYPE_MARKERS);
    EXPECT_EQ(markers.num_fonts(), 4);
    EXPECT_EQ(markers.get_character('A'), nullptr); // none selected
    // The fonts are numbered 0 to 3, so this selects nothing and there is still no glyph to
    // return.
    markers.select_font(4);
    EXPECT_EQ(markers.get_character(1), nullptr);
}

TEST(GLBitmapFonts, DrawTheGlyphsTheirTableSets) {
    gsOGLFontDefs text(qvOGL_FONT_TYPE_TEXT);
    text.select_font(0);
    // 0x18 is 00011000, the two middle pixels of the tip, and 0xFF is the bar. The two empty rows
    // at the bottom lie below the baseline, in line with the yorig of 2.
    EXPECT_EQ(
        top_down_first_bytes(text.get_character('A'), 13),
        (std::vector<int>{0x18, 0x3C, 0x66, 0xC3, 0xC3, 0xC3, 0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0, 0}));
    EXPECT_EQ(top_down_first_bytes(text.get_character('*'), 13),
              (std::vector<int>{0, 0, 0x99, 0x5A, 0x3C, 0xFF, 0x3C, 0x5A, 0x99, 0, 0, 0, 0}));
    // Codes without a glyph, among them every one above 127, get the asterisk.
    for (const char code : {char(233), char(31), char(127), char(0)})
        EXPECT_EQ(text.get_character(code), text.get_character('*')) << int(code);
    // Rows are padded to four bytes, of which an 8-pixel glyph uses one.
    for (int c = 32; c < 127; ++c) {
        const unsigned char* glyph = text.get_character(char(c));
        for (int r = 0; r < 13; ++r)
            EXPECT_EQ(glyph[4 * r + 1] | glyph[4 * r + 2] | glyph[4 * r + 3], 0) << c;
    }

    gsOGLFontDefs markers(qvOGL_FONT_TYPE_MARKERS);
    markers.select_font(0);
    // 0x10 is 00010000, pixel 3 of 0 to 6, the centre of the row.
    EXPECT_EQ(top_down_first_bytes(markers.get_character(0), 7),
              (std::vector<int>{0, 0, 0, 0x10, 0, 0, 0}));
    // 0xFE sets the seven pixels of the glyph's width; the lowest bit lies outside it.
    EXPECT_EQ(top_down_first_bytes(markers.get_character(1), 7),
              (std::vector<int>{0x10, 0x10, 0x10, 0xFE, 0x10, 0x10, 0x10}));
    EXPECT_EQ(top_down_first_bytes(markers.get_character(3), 7),
              (std::vector<int>{0x38, 0x44, 0x82, 0x82, 0x82, 0x44, 0x38}));
    EXPECT_EQ(top_down_first_bytes(markers.get_character(6), 7),
              (std::vector<int>{0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE}));
    // Types beyond the twelve symbols are dots.
    EXPECT_EQ(markers.get_character(12), markers.get_character(0));
    // Where char is signed this code is negative, and it must still end at the dot.
    EXPECT_EQ(markers.get_character(char(200)), markers.get_character(0));

    markers.select_font(1);
    // Nine pixels need two bytes: the bar in row 4 is FF and then 80, the ninth pixel. The stem is
    // 08, pixel 4 of 0 to 8.
    const unsigned char* cross = markers.get_character(1);
    EXPECT_EQ(cross[4 * 8], 0x08);
    EXPECT_EQ(cross[4 * 4], 0xFF);
    EXPECT_EQ(cross[4 * 4 + 1], 0x80);
}

TEST(GLBitmapFonts, Print) {
    gsOGLFontDefs text(qvOGL_FONT_TYPE_TEXT);
    text.select_font(0);
    std::ostringstream out;
    out << text;
    const std::string printed = out.str();
    // Each entry ends with its newline, so that 8 cannot match the start of a longer number. The
    // 52 bytes are 13 rows of 4.
    for (const char* line :
         {"gsOGLFontDefs {\n", "Type: qvOGL_FONT_TYPE_TEXT\n", "Num Fonts: 1\n", "Fonts {\n",
          "gsOGLFontStruct {\n", "gsOGLFontInfo {\n", "min_char: 32\n", "max_char: 126\n",
          "width: 8\n", "height: 13\n", "xorig: 0\n", "yorig: 2\n", "xmove: 10\n", "ymove: 0\n",
          "nbytes_per_char: 52\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    // Addresses differ from run to run, so only the text before them is compared.
    EXPECT_NE(printed.find("Current Font: 0x"), std::string::npos);
    EXPECT_NE(printed.find("Ptr: 0x"), std::string::npos);

    std::ostringstream unknown;
    // No enumerator is expected to have this value, so the printer must fall back to its text for
    // unknown types.
    gsOGLFontDefs(qvOGLFontType(7)).print(unknown);
    EXPECT_NE(unknown.str().find("Type: Unknown qvOGLFontType\n"), std::string::npos);
}

TEST(MarkerScaleList, ChoosesTheNearestFontTheLargerOfTwo) {
    int ok = 0;
    // The first argument is the capacity, and ok tells whether the list could be made: 1 here, 0
    // for the capacity of zero below.
    gsSortableMarkerScaleList list(4, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(list.best_scale(10), -1);
    // Added out of order, as fonts of another driver might be.
    for (const auto& [size, font] : {std::pair{13, 2}, {7, 0}, {19, 3}, {9, 1}})
        EXPECT_EQ(list.add_element(size, font), 1);
    // The list already holds its four elements, so a fifth is refused.
    EXPECT_EQ(list.add_element(30, 4), 0);
    list.sort();
    // 8 lies as far from 7 as from 9 and takes the larger, font 1; 11 and 16 are ties as well. 10
    // is nearer to 9. Sizes beyond either end take the font at that end.
    const std::pair<int, int> cases[] = {{1, 0},  {7, 0},  {8, 1},  {9, 1},   {10, 1},
                                         {11, 2}, {12, 2}, {16, 3}, {100, 3}, {-5, 0}};
    for (const auto& [size, font] : cases)
        EXPECT_EQ(list.best_scale(size), font) << size;

    gsSortableMarkerScaleList none(0, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(none.add_element(7, 0), 0);
    gsSortableMarkerScaleList one(1, ok);
    one.add_element(9, 1);
    EXPECT_EQ(one.best_scale(100), 1);

    gsMarkerScaleListElement element;
    EXPECT_EQ(element.initialise(7, 0), 1);
    // An element can be set only once: the second call returns 0 and leaves the size at 7.
    EXPECT_EQ(element.initialise(9, 1), 0);
    EXPECT_EQ(element.size, 7);
}

/// The bitmap marker font's text says what the driver's marker glyphs are: the same pixels in the
/// text's layout (top row first, leftmost pixel in the lowest bit) as in glBitmap's (bottom row
/// first, leftmost pixel in the highest bit).
TEST(GLBitmapFonts, DrawTheMarkersOfTheBitmapMarkerFont) {
    // The caller owns the text, and the array form of unique_ptr releases it with delete[].
    const std::unique_ptr<char[]> text(gsDefaultFonts::hardware_markers());
    std::istringstream in(text.get());
    std::string line;
    for (const char* expected : {"* QVSX X BITMAP FONT FILE", "nfont: 4", "nchars: 11"}) {
        std::getline(in, line);
        EXPECT_EQ(line, expected);
    }
    gsOGLFontDefs markers(qvOGL_FONT_TYPE_MARKERS);
    const int sizes[] = {7, 9, 13, 19};
    for (int font = 0; font < 4; ++font) {
        std::getline(in, line);
        ASSERT_EQ(line, "font: " + std::to_string(font));
        markers.select_font(font);
        // The text packs its rows without padding: sizes 7, 9, 13 and 19 take 1, 2, 2 and 3 bytes,
        // where the driver's rows always take 4.
        const int size = sizes[font], row_bytes = (size + 7) / 8;
        for (int glyph = 0; glyph < 12; ++glyph) {
            std::string w, h, bitmap, brace;
            int width = 0, height = 0;
            in >> w >> width >> h >> height >> bitmap >> brace;
            // Four tokens joined into one comparison; reading with >> has already dropped the
            // spaces and line breaks between them.
            ASSERT_EQ(w + h + bitmap + brace, "w:h:bitmap{");
            ASSERT_EQ(width, size);
            ASSERT_EQ(height, size);
            const unsigned char* gl = markers.get_character(char(glyph));
            std::string word;
            for (int row = 0; row < size; ++row)
                for (int byte = 0; byte < row_bytes; ++byte) {
                    in >> word;
                    // The closing brace follows the last byte without a space, as in "00};", so
                    // the two hex digits are split off before the rest is checked.
                    const unsigned bits = std::stoul(word.substr(0, 2), nullptr, 16);
                    const bool last = row == size - 1 && byte == row_bytes - 1;
                    ASSERT_EQ(word.substr(2), last ? "};" : "") << font << " " << glyph;
                    // Stops at the glyph's width, so unused bits at the end of a row are not
                    // compared.
                    for (int bit = 0; bit < 8 && byte * 8 + bit < size; ++bit) {
                        const int x = byte * 8 + bit;
                        const bool lit = (bits >> bit) & 1;
                        // Turns the row over and the bits round. For size 9, the pixel at row 0, x
                        // 8 is the highest bit of gl[4 * 8 + 1].
                        const bool gl_lit = (gl[4 * (size - 1 - row) + x / 8] >> (7 - x % 8)) & 1;
                        EXPECT_EQ(lit, gl_lit) << font << " " << glyph << " " << row << " " << x;
                    }
                }
        }
        std::getline(in, line); // the rest of the last glyph's line
    }
    // Nothing may follow the fourth font.
    EXPECT_FALSE(std::getline(in, line));

    // The cross of the smallest font, as a byte per row.
    const std::string all(text.get());
    // The bar is 7f here and FE in the driver's glyph, the same seven pixels with the bits in
    // opposite order. The stem is 08 against 10.
    EXPECT_NE(all.find("font: 0\nw: 7\nh: 7\nbitmap {\n00\n00\n00\n08\n00\n00\n00};\n"
                       "w: 7\nh: 7\nbitmap {\n08\n08\n08\n7f\n08\n08\n08};\n"),
              std::string::npos);
}

} // namespace
