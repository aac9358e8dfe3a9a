/*
 * Checks how a text is laid out: the iterator steps through the characters and tells the pen
 * position of each, and text_extent gives the box around them and the pen that follows. Many cases
 * use the built-in stroke font at a height of 89, where one design unit is one text unit and the
 * expected numbers can be read off the font. A small proportional font adds kerning, and stroke
 * fonts written on the spot add overstrikes and codes of several units. The fixture installs the
 * reader for the application format before a test and removes it afterwards.
 */
#include <qvs/font/default_fonts.h>
#include <qvs/font/font_base.h>
#include <qvs/font/font_base_iterator.h>

#include "support/open_library.h"

#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::Pair;

namespace {

using Pens = std::vector<std::pair<double, double>>;

Pens pens_of(const qvFontBase& font, const char* text, double expansion, double spacing,
             double height, qvTextPathType path, qvTextKerningType kerning = qvTEXT_KERNING_OFF) {
    Pens pens;
    // Stepping with ++it moves to the next character and also tells whether there is one, so it
    // must come before the first read and the loop has no separate step. A count of 0 reads up to
    // the terminating zero.
    for (qvFontBaseIterator it(font, text, 0, expansion, spacing, height, path, kerning); ++it;)
        pens.emplace_back(it.x_offset(), it.y_offset());
    return pens;
}

/// A proportional font of known glyphs: A 0.6 wide, V 0.7 and i 0.25, with cap 1 above base 0,
/// top 1.2, bottom -0.3, and the pair AV kerned by -0.1.
class KnownFont : public qvFontBase {
public:
    // The metrics and glyphs come from the installed reader, so this class is of use only while
    // the fixture has read() in place.
    KnownFont() : qvFontBase(qvFONT_APPLICATION_FORMAT, "known", "", 0, 0, 0) {
        // Room for exactly the two pairs below. They are added out of order and must be sorted
        // before a search can find them.
        auto pairs = std::make_unique<qvKerningPairs>(2);
        pairs->add_pair('V', 'i', 0.05);
        pairs->add_pair('A', 'V', -0.1);
        pairs->sort_pairs();
        set_kerning(std::move(pairs));
    }

    // The unnamed parameters keep their presets: cap 1, base 0 and fixed width 1. The font is
    // therefore 1 high, and a text height of 10 scales all widths by 10.
    static qvFontStatus read(char*, char*, double& top, double& bottom, double&, double&, double&,
                             double& max_width, int& proportional, int&,
                             qvFontBaseCharList& glyphs) {
        top = 1.2;
        bottom = -0.3;
        max_width = 0.7;
        proportional = 1;
        glyphs.add(new qvFontBaseChar('A', new qvCharacter(0), 0, 0.6));
        glyphs.add(new qvFontBaseChar('V', new qvCharacter(0), 0, 0.7));
        glyphs.add(new qvFontBaseChar('i', new qvCharacter(0), 0, 0.25));
        return qvFONT_OK;
    }
};

class Layout : public OpenLibrary {
protected:
    Layout() { qvFontBase::set_fendry_font_reader(KnownFont::read); }
    ~Layout() override { qvFontBase::set_fendry_font_reader(nullptr); }

    /// A stroke font of 100 by 100 whose H stands from 9 to 98, with two more header numbers.
    static std::unique_ptr<qvTextFont> stroke_font(int num_bytes, int overstrike) {
        // The header's 100 by 100 becomes 99 by 99. The record for 72, the letter H, is one stroke
        // of two points from (0, 9) to (0, 98), which sets the base and cap lines.
        std::istringstream in("vell * x 100 100 " + std::to_string(num_bytes) + " " +
                              std::to_string(overstrike) + " 72 1 2 0 9 0 98");
        return std::make_unique<qvTextFont>(in, qvFONT_OLD_VELL_FORMAT);
    }

    // Members are set up after the base class, so the library is open by the time its font 0 is
    // fetched.
    const qvTextFont& builtin = *qvS::text_font(0);
};

TEST_F(Layout, AdvancesAFixedFontByItsWidthAlongEachPath) {
    // Cap 98 and base 9 make a height of 89 one design unit a text unit.
    EXPECT_THAT(pens_of(builtin, "AB", 1, 0, 89, qvPATH_RIGHT),
                ElementsAre(Pair(0, 0), Pair(99, 0)));
    // Spacing is a fraction of the text height, here 0.5 * 89 = 44.5 on top of the width.
    EXPECT_THAT(pens_of(builtin, "AB", 1, 0.5, 89, qvPATH_RIGHT),
                ElementsAre(Pair(0, 0), Pair(99 + 44.5, 0)));
    // Expansion doubles the width to 198. Going left the pen moves before the glyph is placed, so
    // the first pen is already at -198.
    EXPECT_THAT(pens_of(builtin, "AB", 2, 0, 89, qvPATH_LEFT),
                ElementsAre(Pair(-198, 0), Pair(-396, 0)));
    // Lines are 99 high, top to bottom.
    EXPECT_THAT(pens_of(builtin, "ABC", 1, 0, 89, qvPATH_DOWN),
                ElementsAre(Pair(0, -99), Pair(0, -198), Pair(0, -297)));
    // Going up the pen starts at the origin and then climbs by the line height and the spacing, 99
    // + 89 = 188.
    EXPECT_THAT(pens_of(builtin, "AB", 1, 1, 89, qvPATH_UP), ElementsAre(Pair(0, 0), Pair(0, 188)));
    EXPECT_THAT(pens_of(builtin, "", 1, 0, 89, qvPATH_RIGHT), ElementsAre());
}

TEST_F(Layout, MeasuresTheExtentOfAText) {
    giPoint2 next;
    const giBox2 two = builtin.text_extent("AB", 2, 1, 0, 89, qvPATH_RIGHT, qvH_ALIGN_LEFT,
                                           qvV_ALIGN_BOTTOM, &next);
    EXPECT_EQ(two, giBox2(0, 0, 198, 99));
    EXPECT_EQ(next, giPoint2(198, 0));
    builtin.text_extent("AB", 2, 1, 0.5, 89, qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_BOTTOM,
                        qvTEXT_KERNING_ON, &next);
    // The spacing is also added after the last character, so the next pen is two full steps of
    // 143.5 away.
    EXPECT_EQ(next, giPoint2(99 + 44.5 + 99 + 44.5, 0));

    // Above the cap line lies 1 unit, below the base line 9.
    const struct {
        qvTextPathType path;
        qvHorizontalAlignmentType horizontal;
        qvVerticalAlignmentType vertical;
        giBox2 box;
    } cases[] = {
        {qvPATH_RIGHT, qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL, {0, -9, 198, 90}},
        {qvPATH_RIGHT, qvH_ALIGN_CENTRE, qvV_ALIGN_CAP, {-99, -98, 99, 1}},
        {qvPATH_RIGHT, qvH_ALIGN_RIGHT, qvV_ALIGN_TOP, {-198, -99, 0, 0}},
        {qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_HALF, {0, -53.5, 198, 45.5}},
        {qvPATH_LEFT, qvH_ALIGN_NORMAL, qvV_ALIGN_BASE, {-198, -9, 0, 90}},
        {qvPATH_LEFT, qvH_ALIGN_LEFT, qvV_ALIGN_BASE, {0, -9, 198, 90}},
        {qvPATH_UP, qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL, {-49.5, -9, 49.5, 189}},
        {qvPATH_DOWN, qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL, {-49.5, -198, 49.5, 0}},
        {qvPATH_DOWN, qvH_ALIGN_LEFT, qvV_ALIGN_BASE, {0, -9, 99, 189}},
    };
    // The text going right is a box of 198 by 99 that is shifted to put the anchor at the origin.
    // Half lies midway between base and cap, (9 + 98) / 2 = 53.5, so that box runs from -53.5 to
    // 99 - 53.5 = 45.5. On the vertical paths the box is one glyph wide and two lines high, 99 by
    // 198.
    for (const auto& [path, horizontal, vertical, box] : cases) {
        const giBox2 extent =
            builtin.text_extent("AB", 2, 1, 0, 89, path, horizontal, vertical, nullptr);
        EXPECT_TRUE(extent.coincident(box, 1e-9)) << path << " " << horizontal << " " << vertical
                                                  << ": " << extent.min << " " << extent.max;
    }
    // An empty text has no width but keeps the height of a line.
    EXPECT_EQ(
        builtin.text_extent("", 0, 1, 0, 89, qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_BASE, nullptr),
        giBox2(0, -9, 0, 90));
    // A path that is none of the four reports two errors in a single call.
    builtin.text_extent("AB", 2, 1, 0, 89, static_cast<qvTextPathType>(9), qvH_ALIGN_NORMAL,
                        qvV_ALIGN_NORMAL, nullptr);
    EXPECT_THAT(errors.take(), ElementsAre(1040, 1050));
}

TEST_F(Layout, EnclosesTheCapitalsOnEveryPath) {
    // Capitals stay between the base and cap lines. Some other glyphs reach below the font's
    // bottom and would leave the extent.
    const char* const text = "HELLO WORLD";
    const double height = 10, expansion = 1.5, spacing = 0.2;
    // Turns design units into text units, 10 / 89 here.
    const double scale = height / builtin.height();
    // Alignments that put the anchor at the pen's origin.
    const struct {
        qvTextPathType path;
        qvHorizontalAlignmentType horizontal;
        qvVerticalAlignmentType vertical;
    } cases[] = {
        {qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_BOTTOM},
        {qvPATH_LEFT, qvH_ALIGN_RIGHT, qvV_ALIGN_BOTTOM},
        {qvPATH_UP, qvH_ALIGN_LEFT, qvV_ALIGN_BOTTOM},
        {qvPATH_DOWN, qvH_ALIGN_LEFT, qvV_ALIGN_TOP},
    };
    for (const auto& [path, horizontal, vertical] : cases) {
        // The extent is computed from the font's metrics; the loop below gathers the box of the
        // strokes actually drawn, as an independent measure.
        const giBox2 extent = builtin.text_extent(text, 11, expansion, spacing, height, path,
                                                  horizontal, vertical, nullptr);
        giBox2 glyphs;
        for (qvFontBaseIterator it(builtin, text, 11, expansion, spacing, height, path,
                                   qvTEXT_KERNING_OFF);
             ++it;) {
            // The space has a glyph with no polylines, so it adds nothing to the box but still
            // moves the pen.
            const qvMultiline& outline = *builtin.character(it())->outline();
            for (int i = 0; i < outline.size(); ++i) {
                // Expansion stretches x alone, and the centre offset, which is already in text
                // units, is added unscaled.
                for (const giPoint3& p : outline[i].points())
                    glyphs.merge(
                        giPoint2(it.x_offset() + it.centre_offset() + p.x * scale * expansion,
                                 it.y_offset() + p.y * scale));
            }
        }
        EXPECT_TRUE(extent.contains(glyphs.min, 1e-9) && extent.contains(glyphs.max, 1e-9))
            << path << ": " << glyphs.min << " " << glyphs.max << " in " << extent.min << " "
            << extent.max;
    }
}

TEST_F(Layout, AdvancesAProportionalFontByWidthAndKerning) {
    const KnownFont font;
    ASSERT_EQ(font.status(), qvFONT_OK);
    EXPECT_THAT(pens_of(font, "AVi", 1, 0, 10, qvPATH_RIGHT, qvTEXT_KERNING_OFF),
                ElementsAre(Pair(0, 0), Pair(6, 0), Pair(13, 0)));
    const Pens kerned = pens_of(font, "AVi", 1, 0, 10, qvPATH_RIGHT, qvTEXT_KERNING_ON);
    ASSERT_EQ(kerned.size(), 3u);
    // The pair AV takes 0.1 * 10 off the advance of A, 6 - 1 = 5.
    EXPECT_DOUBLE_EQ(kerned[1].first, 5);
    // The pair Vi adds 0.05 * 10 to the advance of V, 7 + 0.5 = 7.5.
    EXPECT_DOUBLE_EQ(kerned[2].first, 5 + 7.5);
    // Going left each glyph's own width is passed first; the first step is the fixed width.
    const Pens left = pens_of(font, "AV", 1, 0, 10, qvPATH_LEFT, qvTEXT_KERNING_ON);
    EXPECT_DOUBLE_EQ(left[0].first, -10);
    // The step is V's plain width of 7; the kerning of AV does not change it here.
    EXPECT_DOUBLE_EQ(left[1].first, -10 - 7);
    // Along a vertical path a narrow glyph is centred in the widest one's column.
    qvFontBaseIterator it(font, "Vi", 0, 1, 0, 10, qvPATH_DOWN, qvTEXT_KERNING_OFF);
    ASSERT_TRUE(++it);
    EXPECT_DOUBLE_EQ(it.centre_offset(), 0);
    // A step down is the full line height, (1.2 + 0.3) * 10 = 15.
    EXPECT_DOUBLE_EQ(it.y_offset(), -15);
    ASSERT_TRUE(++it);
    // The widest glyph takes 7 and i takes 2.5, so half of the remaining 4.5 goes on the left.
    EXPECT_DOUBLE_EQ(it.centre_offset(), (0.7 - 0.25) * 10 * 0.5);
    EXPECT_DOUBLE_EQ(it.y_diff(), -15);

    giPoint2 next;
    const giBox2 extent = font.text_extent("AV", 2, 1, 0, 10, qvPATH_RIGHT, qvH_ALIGN_LEFT,
                                           qvV_ALIGN_BASE, qvTEXT_KERNING_ON, &next);
    // The kerned A takes 5 and V its 7. The box reaches from 0.3 * 10 below the base line to 1.2 *
    // 10 above it.
    EXPECT_DOUBLE_EQ(extent.max.x, 5 + 7);
    EXPECT_DOUBLE_EQ(extent.min.y, -3);
    EXPECT_DOUBLE_EQ(extent.max.y, 12);
}

// An overstrike once went back to the pen before the previous one, and so lost an advance.
TEST_F(Layout, PutsAnOverstrikeOnTheCharacterBeforeIt) {
    const auto font = stroke_font(1, 200);
    ASSERT_EQ(font->status(), qvFONT_OK);
    // A lone 0xE9 is not valid UTF-8 and is read in code page 1252 as 233. That is above the
    // overstrike level of 200, while the three letters are below it.
    const char text[] = {'a', 'b', static_cast<char>(0xE9), 'c', 0}; // e acute, 233
    qvFontBaseIterator it(*font, text, 0, 1, 0, 89, qvPATH_RIGHT, qvTEXT_KERNING_OFF);
    std::vector<double> pens, diffs;
    while (++it) {
        pens.push_back(it.x_offset());
        diffs.push_back(it.x_diff());
    }
    // The overstrike shares the pen of b at 99, and c then goes on from b's advance to 198.
    EXPECT_THAT(pens, ElementsAre(0, 99, 99, 198));
    EXPECT_THAT(diffs, ElementsAre(0, 99, 0, 99));
    EXPECT_EQ(
        font->text_extent(text, 4, 1, 0, 89, qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_BASE, nullptr)
            .max.x,
        198);
}

TEST_F(Layout, CombinesTheUnitsOfMultiByteCodes) {
    const auto two = stroke_font(2, 0);
    // Text in the system code page: U+0081 is unassigned in 1252 and so keeps its value.
    const char text[] = {'A', static_cast<char>(0x81), 'A', 'B', 0};
    std::vector<int> codes;
    for (qvFontBaseIterator it(*two, text, 0, 1, 0, 89, qvPATH_RIGHT, qvTEXT_KERNING_OFF); ++it;)
        codes.push_back(it());
    // 0x81 has its high bit set and so opens a code of two units. The bit is dropped and the next
    // unit joined on: 1 * 256 + 0x41 = 0x141. The plain letters stand alone.
    EXPECT_THAT(codes, ElementsAre('A', 0x0141, 'B'));

    // Five units a code once shifted by 32 bits; what lies beyond the low 32 bits now falls away.
    const auto five = stroke_font(5, 0);
    const char long_code[] = {static_cast<char>(0x81), 1, 2, 3, 4, 0};
    qvFontBaseIterator it(*five, long_code, 0, 1, 0, 89, qvPATH_RIGHT, qvTEXT_KERNING_OFF);
    ASSERT_TRUE(++it);
    // The five units would make 0x0101020304, and the low 32 bits of that remain.
    EXPECT_EQ(it(), 0x01020304);
    // The five units made one code, so nothing is left to step to.
    EXPECT_FALSE(++it);
}

TEST_F(Layout, ReadsTextInTheSystemCodePage) {
    // Valid UTF-8 reads as UTF-8, anything else as code page 1252.
    const struct {
        const char* text;
        std::vector<int> units;
    } cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"A\xE9", {'A', 0xE9}},
        {"\x80\x9F", {0x20AC, 0x0178}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
    };
    // The units are UTF-16. C3 A9 is one character in UTF-8, whereas a lone E9 is not valid and
    // falls back to the same letter in 1252. The last text is a single character outside the basic
    // plane and comes out as two surrogates, in two steps.
    for (const auto& [text, units] : cases) {
        std::vector<int> read;
        for (qvFontBaseIterator it(builtin, text, 0, 1, 0, 89, qvPATH_RIGHT, qvTEXT_KERNING_OFF);
             ++it;)
            read.push_back(it());
        EXPECT_EQ(read, units) << text;
    }
    qvFontBaseIterator it(builtin, "\xC3\xA9", 0, 1, 0, 89, qvPATH_RIGHT, qvTEXT_KERNING_OFF);
    // Before the first step there is no current character, and the string is empty. Afterwards it
    // holds the bytes of the character as the text spelled it.
    EXPECT_EQ(it.multi_byte_characters(), utString(""));
    ASSERT_TRUE(++it);
    EXPECT_EQ(it.multi_byte_characters(), utString("\xC3\xA9"));
}

TEST_F(Layout, ReadsTextInTheCodePageOfTheFontsCharacterSet) {
    // The fixture's reader ignores the name and supplies the glyphs; the character set 128 is what
    // selects code page 932.
    const qvTextFont japanese(qvFONT_APPLICATION_FORMAT, "known", "", 128, 0, 0);
    ASSERT_EQ(japanese.status(), qvFONT_OK);
    const auto units_of = [&](const char* text) {
        std::vector<int> units;
        for (qvFontBaseIterator it(japanese, text, 0, 1, 0, 1, qvPATH_RIGHT, qvTEXT_KERNING_OFF);
             ++it;)
            units.push_back(it());
        return units;
    };
    // 82 A0 is one character in Shift JIS, the hiragana letter U+3042.
    EXPECT_THAT(units_of("A\x82\xA0"), ElementsAre('A', 0x3042));
    // Not Shift JIS, so read in the system's code page.
    EXPECT_THAT(units_of("\x82"), ElementsAre(0x201A));
    // The byte 82 opens a two-byte character and cannot stand alone, which is why it was read
    // above as the low quotation mark of 1252.
    qvFontBaseIterator it(japanese, "\x82\xA0", 0, 1, 0, 1, qvPATH_RIGHT, qvTEXT_KERNING_OFF);
    ASSERT_TRUE(++it);
    // The current character is turned back into the code page it was read in, giving the original
    // two bytes.
    EXPECT_EQ(it.multi_byte_characters(), utString("\x82\xA0"));
}

TEST_F(Layout, MapsTheNormalAlignmentByPath) {
    EXPECT_EQ(qvFontBase::map_alignment(qvH_ALIGN_NORMAL, qvPATH_RIGHT), qvH_ALIGN_LEFT);
    EXPECT_EQ(qvFontBase::map_alignment(qvH_ALIGN_NORMAL, qvPATH_LEFT), qvH_ALIGN_RIGHT);
    EXPECT_EQ(qvFontBase::map_alignment(qvH_ALIGN_NORMAL, qvPATH_UP), qvH_ALIGN_CENTRE);
    EXPECT_EQ(qvFontBase::map_alignment(qvV_ALIGN_NORMAL, qvPATH_DOWN), qvV_ALIGN_TOP);
    EXPECT_EQ(qvFontBase::map_alignment(qvV_ALIGN_NORMAL, qvPATH_UP), qvV_ALIGN_BASE);
    // Only the normal alignment depends on the path; any other choice passes through as it is.
    EXPECT_EQ(qvFontBase::map_alignment(qvV_ALIGN_HALF, qvPATH_DOWN), qvV_ALIGN_HALF);
    // A path that is none of the four offers no mapping, so normal stays normal.
    EXPECT_EQ(qvFontBase::map_alignment(qvH_ALIGN_NORMAL, static_cast<qvTextPathType>(7)),
              qvH_ALIGN_NORMAL);
}

TEST(KerningPairs, FindsPairsAddedInAnyOrderOnceSorted) {
    qvKerningPairs pairs(4);
    pairs.add_pair(0x9000, 0x41, 1.5);
    pairs.add_pair(0x41, 0x56, -0.25);
    pairs.add_pair(0x41, 0x41, 0.5);
    pairs.add_pair(0x41, 0x57, -0.5);
    pairs.add_pair(0x42, 0x42, 9); // beyond the capacity
    // The search relies on this order, by first code and then by second.
    pairs.sort_pairs();
    EXPECT_EQ(pairs.num_pairs(), 4);
    // 0x9000 sorts last; held in a signed 16-bit number it would be negative and come first.
    EXPECT_EQ(pairs.pair(3).c1(), 0x9000);
    EXPECT_EQ(pairs.find_offset(0x41, 0x56), -0.25);
    EXPECT_EQ(pairs.find_offset(0x41, 0x57), -0.5);
    EXPECT_EQ(pairs.find_offset(0x9000, 0x41), 1.5);
    // A pair is ordered: 0x56 before 0x41 is not the pair 0x41 before 0x56, and a pair that is not
    // there has an offset of 0.
    EXPECT_EQ(pairs.find_offset(0x56, 0x41), 0.0);
    EXPECT_EQ(pairs.find_offset(0x42, 0x42), 0.0);
    // A table without any pairs can be searched too.
    EXPECT_EQ(qvKerningPairs(0).find_offset(1, 2), 0.0);
}

} // namespace
