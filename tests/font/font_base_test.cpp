/*
 * Exercises the font base by building text fonts from a stream and from a name with a path, by
 * plugging in a reader function of its own and by filling a glyph list directly. A failed
 * construction shows up twice, as the font's status and as a code in the error log of the fixture.
 * The log is emptied by take(), so a test drains it after a step that reports and the next
 * expectation sees only new codes. The reader function is static state shared by all fonts.
 */
#include <qvs/font/font_base.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cstring>
#include <sstream>
#include <string>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class FontBase : public OpenLibrary {
protected:
    // A reader left installed would also serve fonts built by later tests. With null in its place
    // a font of the application format is not found.
    ~FontBase() override { qvFontBase::set_fendry_font_reader(nullptr); }
};

TEST_F(FontBase, ReadsOnlyStrokeFontsFromStreams) {
    // This header is complete and reads well as a stroke font, so the failures here come from the
    // format argument alone.
    std::istringstream in("vell * x 11 21 1 0");
    const qvTextFont truetype(in, qvFONT_TRUETYPE);
    EXPECT_EQ(truetype.status(), qvFONT_BAD);
    EXPECT_THAT(errors.take(), ElementsAre(1000));

    // A new stream, so that the second result does not depend on how far the first constructor
    // read.
    std::istringstream again("vell * x 11 21 1 0");
    const qvTextFont unknown(again, static_cast<qvFontFormatType>(7));
    EXPECT_NE(unknown.status(), qvFONT_OK);
    EXPECT_THAT(errors.take(), ElementsAre(1030));
    // Asking a font that did not load for a glyph gives null and reports a code of its own, hence
    // the second take().
    EXPECT_EQ(unknown.character('A'), nullptr);
    EXPECT_THAT(errors.take(), ElementsAre(1010));
}

TEST_F(FontBase, LoadsNothingByNameForTheStrokeFormat) {
    const qvTextFont font(qvFONT_OLD_VELL_FORMAT, "face", "path", 128, 0, 0);
    EXPECT_EQ(font.status(), qvFONT_NOT_FOUND);
    EXPECT_THAT(errors.take(), ElementsAre(990));
    EXPECT_STREQ(font.face_name(), "face");
    // The character set 128 becomes code page 932 even though the font was not found; the
    // character set 0 leaves the code page at 0.
    EXPECT_THAT(printed(font), HasSubstr("\n  code page is 932\n"));
    const qvTextFont other(qvFONT_OLD_VELL_FORMAT, "face", "path", 0, 0, 0);
    errors.take();
    EXPECT_THAT(printed(other), HasSubstr("\n  code page is 0\n"));
}

qvFontStatus square_font(char* name, char* path, double& top, double& bottom, double& cap,
                         double& base, double& fixed_width, double& max_width, int& proportional,
                         int& num_bytes, qvFontBaseCharList& glyphs) {
    // The presets, which the reader may keep.
    if (top != 1 || bottom != 0 || cap != 1 || base != 0 || fixed_width != 1 || max_width != 0)
        return qvFONT_BAD;
    // Refusing comes before anything is written, so a font that is not found keeps its presets and
    // gets no glyphs.
    if (std::strcmp(name, "squares") != 0 || std::strcmp(path, "squares.font") != 0)
        return qvFONT_NOT_FOUND;
    // Cap, base and fixed width are left alone and so stay at 1, 0 and 1.
    top = 1.25;
    bottom = -0.25;
    max_width = 0.75;
    proportional = 1;
    num_bytes = 1;
    // B goes in before A, so that the test can tell whether the list orders its entries by code.
    // Nothing here deletes the entries once they are handed over.
    glyphs.add(new qvFontBaseChar('B', new qvCharacter(0), 0, 0.75));
    glyphs.add(new qvFontBaseChar('A', new qvCharacter(0), 0.1, 0.6));
    return qvFONT_OK;
}

TEST_F(FontBase, AsksTheApplicationForFontsOfItsOwnFormat) {
    // No reader is installed yet, so the same arguments that succeed below end as not found.
    const qvTextFont without(qvFONT_APPLICATION_FORMAT, "squares", "squares.font", 0, 0, 0);
    EXPECT_EQ(without.status(), qvFONT_NOT_FOUND);
    EXPECT_THAT(errors.take(), ElementsAre(990));

    qvFontBase::set_fendry_font_reader(square_font);
    const qvTextFont font(qvFONT_APPLICATION_FORMAT, "squares", "squares.font", 0, 1, 0);
    ASSERT_EQ(font.status(), qvFONT_OK);
    EXPECT_STREQ(font.path(), "squares.font");
    EXPECT_EQ(font.top(), 1.25);
    EXPECT_EQ(font.is_proportional(), 1);
    EXPECT_EQ(font.glyphs().entry(0)->ascii(), 'A');
    // A runs from 0.1 to 0.6, which makes a width of 0.6 - 0.1 = 0.5 and a centre of (0.1 + 0.6) /
    // 2 = 0.35.
    EXPECT_DOUBLE_EQ(font.char_width('A'), 0.5);
    EXPECT_DOUBLE_EQ(font.char_centre('A'), 0.35);
    EXPECT_EQ(font.char_left('B'), 0);
    // Codes without a glyph, 'C' and 300, measure 0 instead of failing.
    EXPECT_EQ(font.char_right('C'), 0.0);
    EXPECT_EQ(font.char_width(300), 0.0);
    EXPECT_THAT(printed(font), HasSubstr("\n  italic is 1\n"));
}

// Names and paths of more than 255 characters once overran their fields.
TEST_F(FontBase, RefusesOverlongNamesAndPaths) {
    qvFontBase::set_fendry_font_reader(square_font);
    const std::string long_text(256, 'x');
    // One argument is a character too long while the other is valid, so the name and the path are
    // tried separately and give one error apiece.
    const qvTextFont by_name(qvFONT_APPLICATION_FORMAT, long_text.c_str(), "squares.font", 0, 0, 0);
    const qvTextFont by_path(qvFONT_APPLICATION_FORMAT, "squares", long_text.c_str(), 0, 0, 0);
    EXPECT_EQ(by_name.status(), qvFONT_NOT_FOUND);
    EXPECT_EQ(by_path.status(), qvFONT_NOT_FOUND);
    EXPECT_THAT(errors.take(), ElementsAre(990, 990));
    const std::string longest(255, 'x');
    // At 255 characters the text still fits. The stroke format loads nothing by name, so its error
    // is dropped and only the stored length counts.
    const qvTextFont fits(qvFONT_OLD_VELL_FORMAT, longest.c_str(), longest.c_str(), 0, 0, 0);
    errors.take();
    EXPECT_EQ(std::strlen(fits.face_name()), 255u);
}

TEST_F(FontBase, FindsGlyphsByBisection) {
    qvFontBaseCharList list;
    // The search must cope with a list that has no entries.
    EXPECT_EQ(list.find(65), nullptr);
    list.add(new qvFontBaseChar(66, nullptr, 0, 1));
    list.add(new qvFontBaseChar(65, nullptr, 0, 2));
    EXPECT_EQ(list.find(65), list.entry(0));
    // Adds 10, 17, 24 and so on up to 199. This includes 66 = 10 + 8 * 7, which is already in the
    // list, so the order check below allows equal neighbours.
    for (int code = 10; code < 200; code += 7)
        list.add(new qvFontBaseChar(code, nullptr, 0, code));
    for (int i = 0; i + 1 < list.nelements(); ++i)
        EXPECT_LE(list.entry(i)->ascii(), list.entry(i + 1)->ascii());
    for (int code = 0; code < 210; ++code) {
        const qvFontBaseChar* entry = list.find(code);
        // The loop's codes leave 3 when divided by 7. 65 leaves 2 and has to be named on its own.
        const bool present =
            code == 65 || code == 66 || (code >= 10 && code < 200 && code % 7 == 3);
        // The range also tries codes below the first entry, in the gaps and beyond the last one.
        EXPECT_EQ(entry != nullptr, present) << code;
        if (entry) {
            EXPECT_EQ(entry->ascii(), code);
        }
    }
    // A repeated code goes after the one already there.
    list.add(new qvFontBaseChar(65, nullptr, 5, 6));
    // Walks to the first 65, which lies behind the eight codes from 10 to 59. The walk has no end
    // check and relies on 65 being present.
    int first = 0;
    while (list.entry(first)->ascii() != 65)
        ++first;
    EXPECT_EQ(list.entry(first)->left(), 0);
    EXPECT_EQ(list.entry(first + 1)->left(), 5);
    // With two equal entries the search may stop at either, so only the code is compared.
    EXPECT_EQ(list.find(65)->ascii(), 65);
}

TEST_F(FontBase, PrintsItsMetricsAndGlyphs) {
    // The header's 11 and 21 give a width of 10 and a top of 20. There is no letter H, so cap and
    // base fall on top and bottom. The glyph's right edge is the fixed width of 10, although its
    // stroke ends at 5.
    std::istringstream in("vell * x 11 21 1 0 65 1 2 0 0 5 5");
    const qvTextFont font(in, qvFONT_OLD_VELL_FORMAT);
    EXPECT_EQ(printed(font), "qvTextFont {\nqvFontBase {\n  qvFontType qvFONT_TEXT\n"
                             "  qvFontStatus qvFONT_OK\n  top is 20\n  bottom is 0\n"
                             "  cap is 20\n  base is 0\n  proportional is 0\n"
                             "  fixed width is 10\n  num bytes is 1\n  overstrike level is 0\n"
                             "  max char width is 10\n  italic is 0\n  stick font is 0\n"
                             "  underline position is 0\n  underline thickness is 0\n"
                             "  language is 0\n  code page is 0\nno kerning pairs\n"
                             "qvFontBaseCharList {\nqvFontBaseChar {\n  ascii value is 65 = A\n"
                             "  left is 0\n  right is 10\n  made of 1 polylines\n}\n}\n}\n}\n");
    std::ostringstream detailed;
    // At level 1 the outline itself is printed where level 0 only counts the polylines.
    font.print(detailed, 1);
    EXPECT_THAT(detailed.str(), HasSubstr("  right is 10\nqvMultiline {\n  size is 1\n}\n"));
}

} // namespace
