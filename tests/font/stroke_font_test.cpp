/*
 * Reads stroke fonts from short texts and checks the status, the reported codes, the metrics and
 * the strokes. A text is a header followed by glyph records, where a record is a code, a count of
 * strokes and then for each stroke a count of points and their x and y. Damage has three grades: a
 * text that does not open as a font is not found, a broken header or record start makes the font
 * bad, and a bad point inside a glyph merely shortens that glyph. The last two tests hold the
 * built-in text and marker fonts to their metrics.
 */
#include <qvs/font/default_fonts.h>
#include <qvs/font/font_base.h>

#include "support/open_library.h"

#include <gmock/gmock.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

class StrokeFont : public OpenLibrary {
protected:
    /// The font of a text, with the errors that reading it reported.
    std::unique_ptr<qvTextFont> read(const std::string& text) {
        // The stream ends with this function, so the font must have taken all it needs from it by
        // the time the constructor returns.
        std::istringstream in(text);
        auto font = std::make_unique<qvTextFont>(in, qvFONT_OLD_VELL_FORMAT);
        // Draining the log after each read leaves just this font's codes in the member, which the
        // next read replaces.
        reported = errors.take();
        return font;
    }

    std::vector<int> reported;
};

/// The points of a glyph's polylines, one vector of x and y each.
std::vector<std::vector<double>> strokes_of(const qvFontBase& font, int code) {
    std::vector<std::vector<double>> strokes;
    qvCharacter* const glyph = font.character(code);
    // A missing glyph gives the same empty result as a glyph without strokes, so a test that must
    // tell them apart asks for the glyph itself.
    if (!glyph)
        return strokes;
    const qvMultiline& outline = *glyph->outline();
    for (int i = 0; i < outline.size(); ++i) {
        // Coordinates are laid end to end: the points (0, 0) and (5, 10) become 0, 0, 5, 10.
        std::vector<double>& stroke = strokes.emplace_back();
        for (const giPoint3& point : outline[i].points()) {
            stroke.push_back(point.x);
            stroke.push_back(point.y);
        }
    }
    return strokes;
}

// The words up to the star are skipped and one word of name follows. The numbers are a width of 11
// and a height of 21, which come out one smaller, then 1 unit a code and an overstrike level of 0.
constexpr const char* header = "vell any free text *\n name 11 21 1 0\n";

TEST_F(StrokeFont, ReadsItsHeaderAndGlyphs) {
    // The glyph 65 has 2 strokes, the first of 2 points and the second of 3. The H, 72, is one
    // stroke from y 3 to y 17.
    const auto font = read(std::string(header) + "65 2 2 0 0 5 10 3 1 2 3 4 5 6\n"
                                                 "72 1 2 0 3 0 17\n");
    ASSERT_EQ(font->status(), qvFONT_OK);
    EXPECT_THAT(reported, ElementsAre());
    // The name is fixed and does not come from the header.
    EXPECT_STREQ(font->face_name(), "Old Vell Font");
    EXPECT_EQ(font->fixed_width(), 10);
    EXPECT_EQ(font->max_char_width(), 10);
    EXPECT_EQ(font->is_proportional(), 0);
    EXPECT_EQ(font->top(), 20);
    EXPECT_EQ(font->bottom(), 0);
    // The letter H gives the cap and base lines.
    EXPECT_EQ(font->cap(), 17);
    EXPECT_EQ(font->base(), 3);
    // The height runs from base to cap, 17 - 3, and not from bottom to top.
    EXPECT_EQ(font->height(), 14);
    EXPECT_EQ(font->glyphs().nelements(), 2);
    EXPECT_THAT(strokes_of(*font, 'A'),
                ElementsAre(ElementsAre(0, 0, 5, 10), ElementsAre(1, 2, 3, 4, 5, 6)));
    // The right edge is the fixed width, although the strokes of A end at 5.
    EXPECT_EQ(font->char_right('A'), 10);
    EXPECT_EQ(font->char_width('A'), 10);
    EXPECT_EQ(font->char_width('B'), 0.0);
    EXPECT_EQ(font->character('B'), nullptr);
}

TEST_F(StrokeFont, TellsAMissingFontFromADamagedOne) {
    const struct {
        std::string text;
        qvFontStatus status;
    } cases[] = {
        {"", qvFONT_NOT_FOUND},
        {"VeLL * x 11 21 1 0", qvFONT_OK},
        {"vells * x 11 21 1 0", qvFONT_NOT_FOUND},
        {"vell no star here", qvFONT_NOT_FOUND},
        {"vell * x 11 twenty 1 0", qvFONT_BAD},
        // A text that ends inside the header or a glyph's record.
        {"vell * x 11 21", qvFONT_BAD},
        {"vell * x", qvFONT_BAD},
        {std::string(header) + "65", qvFONT_BAD},
        {std::string(header) + "65 x", qvFONT_BAD},
        {std::string(header) + "x 1 2 0 0 1 1", qvFONT_BAD},
        // Negative counts are not counts.
        {std::string(header) + "65 -2 2 0 0 1 1", qvFONT_BAD},
    };
    // The opening word may be in any mix of case but must match whole, and the star must follow.
    // Up to there a failure means that no font was found; after it the font is bad.
    for (const auto& [text, status] : cases) {
        EXPECT_EQ(read(text)->status(), status) << text;
        // Maps the expected status to the one code it reports, with 0 standing for no report at
        // all.
        const int code = status == qvFONT_NOT_FOUND ? 990 : status == qvFONT_BAD ? 1000 : 0;
        EXPECT_EQ(reported, code ? std::vector{code} : std::vector<int>()) << text;
    }
    std::istringstream failed("vell * x 11 21 1 0");
    // A stream that has already failed is treated like an empty text, although its content is
    // sound.
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(qvTextFont(failed, qvFONT_OLD_VELL_FORMAT).status(), qvFONT_NOT_FOUND);
    EXPECT_THAT(errors.take(), ElementsAre(990));
}

TEST_F(StrokeFont, ShortensAGlyphAtABadPointOrCount) {
    const auto font =
        read(std::string(header) + "65 2 2 0 0 x 3 1 1 2 2 3 3\n" // a bad x ends the first stroke
                                   "66 2 1 4 4 -1\n"              // a negative point count ends it
                                   "67 4 2 7 7 8 8 2 9 9\n");     // the text ends inside the glyph
    // None of the three glyphs makes the font bad. The offending x or -1 is used up, so reading
    // goes on at the next stroke of A and at the record after B.
    ASSERT_EQ(font->status(), qvFONT_OK);
    EXPECT_THAT(strokes_of(*font, 'A'),
                ElementsAre(ElementsAre(0, 0), ElementsAre(1, 1, 2, 2, 3, 3)));
    EXPECT_THAT(strokes_of(*font, 'B'), ElementsAre(ElementsAre(4, 4)));
    EXPECT_THAT(strokes_of(*font, 'C'), ElementsAre(ElementsAre(7, 7, 8, 8), ElementsAre(9, 9)));
    // A huge count sizes nothing: the glyph has what the text holds.
    const auto many_strokes = read(std::string(header) + "65 2000000000 1 3 3");
    EXPECT_EQ(many_strokes->status(), qvFONT_OK);
    EXPECT_THAT(strokes_of(*many_strokes, 'A'), ElementsAre(ElementsAre(3, 3)));
    const auto many_points = read(std::string(header) + "66 1 2000000000 1 1");
    EXPECT_EQ(many_points->status(), qvFONT_OK);
    EXPECT_THAT(strokes_of(*many_points, 'B'), ElementsAre(ElementsAre(1, 1)));
}

TEST_F(StrokeFont, KeepsTheGlyphsBeforeADamagedRecord) {
    const auto font = read(std::string(header) + "72 1 2 4 -2 4 30\n65 1 1 0 0\n66 oops\n");
    // The record for 66 has a word where its stroke count belongs, which makes the font bad, but
    // the two glyphs read before it stay.
    EXPECT_EQ(font->status(), qvFONT_BAD);
    EXPECT_EQ(font->glyphs().nelements(), 2);
    // The metrics are finished all the same; the lowest y of H need not be its last.
    EXPECT_EQ(font->cap(), 30);
    EXPECT_EQ(font->base(), -2);
}

TEST_F(StrokeFont, SkipsCommentsAndReadsCarriageReturnLineEnds) {
    const std::string text = "vell\r\nfree /* text */ *\r\n/* a comment */ name\r\n11 21 1 0\r\n"
                             "65 1 2 0 0 5 10\r\n72 1 2 0 2 0 18\r\n";
    const auto font = read(text);
    // Carriage returns count as white space between the tokens.
    ASSERT_EQ(font->status(), qvFONT_OK);
    EXPECT_EQ(font->fixed_width(), 10);
    EXPECT_EQ(font->cap(), 18);
    EXPECT_THAT(strokes_of(*font, 'A'), ElementsAre(ElementsAre(0, 0, 5, 10)));
    // A comment written as one token does not end itself.
    const auto swallowed = read("vell * /*name*/ 11 */ name 31 41 1 0");
    EXPECT_EQ(swallowed->fixed_width(), 30);
}

TEST_F(StrokeFont, HasNoHeightWhenCapAndBaseCoincide) {
    // Without an H the cap line is the top; a height of 1 puts the top on the base line.
    EXPECT_EQ(read("vell * x 11 1 1 0")->status(), qvFONT_BAD);
    // The only stroke of this H is level at y 5, so cap and base are both 5 and the height is 0.
    EXPECT_EQ(read(std::string(header) + "72 1 2 0 5 9 5")->status(), qvFONT_BAD);
    const auto bare = read("vell * x 11 21 1 0");
    EXPECT_EQ(bare->cap(), 20);
    EXPECT_EQ(bare->base(), 0);
    EXPECT_EQ(bare->glyphs().nelements(), 0);
}

TEST_F(StrokeFont, ScalesMarkerFontsToAUnitCapHeight) {
    std::istringstream in(std::string(header) + "0 1 2 0 0 10 20\n");
    const qvMarkerFont font(in);
    ASSERT_EQ(font.status(), qvFONT_OK);
    EXPECT_EQ(font.cap(), 1);
    // There is no H, so the cap line is the top at 20 and everything is divided by 20. The stroke
    // to (10, 20) then ends at (0.5, 1), and the width of 10 becomes 0.5.
    EXPECT_EQ(font.top(), 1);
    EXPECT_EQ(font.fixed_width(), 0.5);
    EXPECT_THAT(strokes_of(font, 0), ElementsAre(ElementsAre(0, 0, 0.5, 1)));
    EXPECT_EQ(font.char_right(0), 0.5);
}

TEST_F(StrokeFont, BuildsTheTextFontIn) {
    // The caller owns the returned array and frees it with delete[], hence the array form of
    // unique_ptr.
    const std::unique_ptr<char[]> text(gsDefaultFonts::software_text());
    const auto font = read(text.get());
    ASSERT_EQ(font->status(), qvFONT_OK);
    // One glyph for each code from 32 to 127, which the loop below visits.
    EXPECT_EQ(font->glyphs().nelements(), 96);
    EXPECT_EQ(font->top(), 99);
    EXPECT_EQ(font->bottom(), 0);
    EXPECT_EQ(font->cap(), 98);
    EXPECT_EQ(font->base(), 9);
    EXPECT_EQ(font->fixed_width(), 99);
    for (int code = 32; code < 128; ++code) {
        const qvFontBaseChar* entry = font->glyphs().find(code);
        ASSERT_TRUE(entry && entry->outline()) << code;
        const qvMultiline& outline = *entry->outline()->outline();
        // The space and 127 have a glyph with an empty outline, so they can be looked up like the
        // others.
        EXPECT_EQ(outline.size() == 0, code == ' ' || code == 127) << code;
        giBox3 box;
        for (int i = 0; i < outline.size(); ++i) {
            EXPECT_GE(outline[i].num_points(), 2) << code;
            box.merge(outline[i].box());
        }
        // Without strokes there is no box to measure.
        if (box.empty())
            continue;
        EXPECT_GE(box.min.x, 0) << code;
        EXPECT_LE(box.max.x, 80) << code;
        // Strokes may reach as low as -19, below the bottom of 0 that the font reports.
        EXPECT_GE(box.min.y, -19) << code;
        EXPECT_LE(box.max.y, 98) << code;
        // Every visible glyph has some size, and letters and digits stand on the base line.
        EXPECT_GT(box.width() + box.height(), 10) << code;
        // These letters are left out because they may have a tail or a descender below the base
        // line.
        if (std::isalnum(code) && !std::strchr("Qgjpqy", code)) {
            EXPECT_EQ(box.min.y, 9) << static_cast<char>(code);
        }
        if (std::isupper(code) || std::isdigit(code)) {
            EXPECT_EQ(box.max.y, 98) << static_cast<char>(code);
        }
    }
    // The uprights of H run from 9 to 98, and the base and cap lines of the whole font come from
    // them.
    EXPECT_THAT(strokes_of(*font, 'H'),
                ElementsAre(ElementsAre(0, 9, 0, 98), ElementsAre(0, 59, 67, 59),
                            ElementsAre(67, 9, 67, 98)));
    // 26 numbers are 13 points of x and y.
    EXPECT_EQ(strokes_of(*font, 'O')[0].size(), 26u);
}

TEST_F(StrokeFont, BuildsTheMarkerFontIn) {
    const std::unique_ptr<char[]> text(gsDefaultFonts::software_markers());
    std::istringstream in(text.get());
    const qvMarkerFont font(in);
    ASSERT_EQ(font.status(), qvFONT_OK);
    EXPECT_EQ(font.glyphs().nelements(), 12);
    EXPECT_EQ(font.top(), 1);
    // The font has no H, so its cap line is the top at 99, and all coordinates are divided by 99.
    EXPECT_EQ(font.cap(), 1);
    EXPECT_EQ(font.bottom(), 0);
    EXPECT_EQ(font.base(), 0);
    EXPECT_EQ(font.fixed_width(), 1);
    EXPECT_EQ(font.max_char_width(), 1);
    // The square is drawn from 1 to 99 and repeats its first corner to close, so its coordinates
    // become 1 / 99 and 1.
    EXPECT_THAT(strokes_of(font, 6)[0], ElementsAre(1 / 99.0, 1 / 99.0, 1 / 99.0, 1, 1, 1, 1,
                                                    1 / 99.0, 1 / 99.0, 1 / 99.0));
    // Every symbol but the arrow is centred on the middle of the box.
    for (int code = 0; code < 12; ++code) {
        giBox3 box;
        const qvMultiline& outline = *font.character(code)->outline();
        for (int i = 0; i < outline.size(); ++i)
            box.merge(outline[i].box());
        // Code 7 is the arrow, which is off centre in x only; its y is still checked below.
        if (code != 7) {
            // The middle of 1 to 99 is 50, which scales to 50 / 99.
            EXPECT_NEAR(box.centre().x, 50 / 99.0, 1e-12) << code;
        }
        EXPECT_NEAR(box.centre().y, 50 / 99.0, 1e-12) << code;
    }
}

} // namespace
