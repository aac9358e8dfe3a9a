/*
 * Loads Type 1 fonts and compares widths, contours, kerning, encodings and error codes with known
 * values. Most tests build a small font in memory, write it and its metrics to temporary files and
 * load the pair, so that each charstring operator has outlines worked out by hand. Others load
 * installed fonts and check them against their AFM files, read here by a separate parser that
 * shares no code with the library. Loaded coordinates are glyph units divided by the cap height,
 * and the helpers convert between the two.
 */
#include <qvs/font/font_base.h>

#include "font/adobe_charstring.h"
#include "font/adobe_encodings.h"
#include "support/geometry.h"
#include "support/open_library.h"
#include "support/printed.h"
#include "support/temporary_file.h"
#include "support/type1_font.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// ---- Fonts of our own

/// Every point of a contour in order: a line's points and a curve's control points.
std::vector<giPoint3> points_of(const qvContour& contour) {
    std::vector<giPoint3> points;
    // A point where two segments meet appears twice, as the end of one and the start of the next.
    // Three Bezier curves and a closing line therefore give 3 * 4 + 2 = 14 points.
    for (int i = 0; i < contour.num_segments(); ++i) {
        const qvContourSegment& segment = contour.contour_segment(i);
        // The two branches have different pointer types, so the cast names the common base. A null
        // polyline means that the segment is a Bezier curve.
        const csPointsOf<giPoint3>* const source =
            segment.polyline() ? static_cast<const csPointsOf<giPoint3>*>(segment.polyline())
                               : segment.bezier();
        for (int k = 0; k < source->num_points(); ++k)
            points.push_back(source->point(k));
    }
    return points;
}

std::vector<qvContourType> types_of(const qvContour& contour) {
    std::vector<qvContourType> types;
    for (int i = 0; i < contour.num_segments(); ++i)
        types.push_back(contour.contour_segment(i).type());
    return types;
}

/// The fixture's metrics: a cap height of 500 makes the glyph units 1/500 of the design's.
constexpr double scale = 1.0 / 500;

// Of the four kerning lines only two can be used: one names a glyph that the font lacks and one
// stops after its first name. The line ending is a parameter so that the same metrics can be read
// with either "\n" or "\r\n".
std::string metrics(const std::string& line_end = "\n") {
    const std::string& n = line_end;
    return "StartFontMetrics 2.0" + n + "FontName QvsTest" + n + "FontBBox -20 -100 800 700" + n +
           "CapHeight 500" + n + "StartKernData" + n + "StartKernPairs 4" + n + "KPX A V -70" + n +
           "KPX Oslash A 20" + n + "KPX A Nothing 10" + n + "KPX A" + n + "EndKernPairs" + n +
           "EndKernData" + n + "EndFontMetrics" + n;
}

/// A font with straight, curved, flexed, composite and subroutine-drawn glyphs.
Type1Font fixture_font() {
    Type1Font font;
    font.header = "/FontInfo 3 dict dup begin\n/isFixedPitch false def\n"
                  "/UnderlinePosition -100 def\n/UnderlineThickness 50 def\nend readonly def\n";
    // Charstrings stay encrypted with four leading bytes, since -1 is not taken for a length.
    font.private_dictionary = "/lenIV -1 def\n";
    // The standard subroutines come first, and those added below are numbered 7 and 12. The gaps
    // make a subroutine's number differ from its place in the file.
    font.standard_subrs();
    font.subr(7, "10 20 hstem return");
    font.subr(12, "100 0 rlineto return");
    // The composite comes before its parts.
    font.glyph("Aacute", "40 700 hsbw 10 200 50 65 194 seac");
    // The side bearing sets the starting x, so the outline runs from (50, 0) to (150, 0), (150,
    // 500) and (50, 500).
    font.glyph("H", "50 600 hsbw 0 0 rmoveto 100 hlineto 500 vlineto -100 hlineto closepath "
                    "endchar");
    // Each curve operator starts where the last one ended: (300, 0), then (500, 200), (300, 400)
    // and (100, 200), from which closepath draws a line home.
    font.glyph("O", "0 600 hsbw 300 0 rmoveto 100 100 100 100 hvcurveto 100 -100 100 -100 "
                    "vhcurveto -100 0 -100 -100 0 -100 rrcurveto closepath endchar");
    // With its bearing of 40 the triangle has corners (40, 0), (640, 0) and (340, 500).
    font.glyph("A", "40 700 hsbw 0 0 rmoveto 600 0 rlineto -300 500 rlineto closepath endchar");
    // Alone, this triangle starts at (10, 600); the composite shifts it.
    font.glyph("acute", "10 300 hsbw 0 600 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar");
    // A flex: its reference and control points go, its end point (300, 0) stays.
    font.glyph("V", "0 500 hsbw 0 0 rmoveto 1 callsubr 150 5 rmoveto 2 callsubr -50 0 rmoveto "
                    "2 callsubr 50 5 rmoveto 2 callsubr 50 -5 rmoveto 2 callsubr 50 0 rmoveto "
                    "2 callsubr 50 -5 rmoveto 2 callsubr 0 0 rmoveto 2 callsubr 50 300 0 0 "
                    "callsubr 0 200 rlineto closepath endchar");
    // Subroutine 0 with no flex begun is an ordinary call.
    font.glyph("W", "0 500 hsbw 0 0 rmoveto 50 300 0 0 callsubr 0 200 rlineto closepath endchar");
    // Hint replacement through subroutine 7, then subroutine 12, the sixth in the file.
    font.glyph("L", "0 1000 3 div hsbw 7 1 3 callothersubr pop callsubr 0 0 rmoveto 12 callsubr "
                    "0 100 rlineto closepath endchar");
    // Its outline is not compared; the glyph is here so that the kerning pair naming it has a code
    // to be found under.
    font.glyph("Oslash", "0 650 hsbw 0 0 rmoveto 10 hlineto 10 vlineto closepath endchar");
    // Left open at the end.
    font.glyph("J", "0 300 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto endchar");
    // A width and no outline: such a glyph must load as a character with no contours.
    font.glyph("space", "0 250 hsbw endchar");
    font.glyph("notinansi", "0 250 hsbw endchar");
    return font;
}

class Type1Fixture : public OpenLibrary {
protected:
    // Writes both files and constructs the font from them. Every call makes a new program file but
    // overwrites the one metrics file, so the metrics on disk are those of the latest load.
    std::unique_ptr<qvTextFont> load(const std::string& program, const std::string& extension,
                                     const std::string& afm_text = metrics()) {
        const std::string& path = font_file(extension).write(program);
        return std::make_unique<qvTextFont>(qvFONT_ADOBE_TYPE1, path.c_str(),
                                            afm.write(afm_text).c_str(), 0, 0, 0);
    }

    // The returned reference stays valid when the vector grows, since the vector holds pointers
    // and the files themselves do not move.
    const TemporaryFile& font_file(const std::string& extension) {
        files.push_back(std::make_unique<TemporaryFile>("type1." + extension));
        return *files.back();
    }

    // Keeps the program files until the end of the test.
    std::vector<std::unique_ptr<TemporaryFile>> files;
    TemporaryFile afm{"type1.afm"};
};

// Turns glyph units into the loaded font's units, in which the cap height of 500 is 1: at(50, 500)
// is (0.1, 1, 0).
giPoint3 at(double x, double y) {
    return {x * scale, y * scale, 0};
}

TEST_F(Type1Fixture, ReadsHexadecimalAndBinaryProgramsAlike) {
    Type1Font font = fixture_font();
    const auto binary = load(font.pfb(), "pfb");
    // Changed between the two loads, so the hexadecimal form is also the one read with
    // two-character line ends, in program and metrics alike.
    font.line_end = "\r\n";
    const auto hexadecimal = load(font.pfa(), "pfa", metrics("\r\n"));
    for (const qvTextFont* loaded : {binary.get(), hexadecimal.get()}) {
        ASSERT_EQ(loaded->status(), qvFONT_OK);
        EXPECT_EQ(loaded->cap(), 1);
        EXPECT_EQ(loaded->base(), 0);
        // The top and bottom come from the FontBBox line: 700 / 500 = 1.4 and -100 / 500 = -0.2.
        EXPECT_DOUBLE_EQ(loaded->top(), 700 * scale);
        EXPECT_DOUBLE_EQ(loaded->bottom(), -100 * scale);
        EXPECT_EQ(loaded->is_proportional(), 1);
        // The font's values are scaled like its outlines: -100 / 500 and 50 / 500.
        EXPECT_THAT(printed(*loaded), testing::HasSubstr("underline position is -0.2\n"));
        EXPECT_THAT(printed(*loaded), testing::HasSubstr("underline thickness is 0.1\n"));
        // The widest advance is the composite's own.
        EXPECT_DOUBLE_EQ(loaded->max_char_width(), 700 * scale);
        EXPECT_DOUBLE_EQ(loaded->char_width('H'), 600 * scale);
        // div is an integer division.
        EXPECT_DOUBLE_EQ(loaded->char_width('L'), 333 * scale);
        const qvCharacter* const h = loaded->character('H');
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->num_contours(), 1);
        EXPECT_THAT(types_of(h->contour(0)), ElementsAre(qvCT_LINE));
        // The contour is a single line segment of five points, the last added by closepath to
        // return to the start.
        EXPECT_THAT(points_of(h->contour(0)),
                    ElementsAre(IsNear(at(50, 0)), IsNear(at(150, 0)), IsNear(at(150, 500)),
                                IsNear(at(50, 500)), IsNear(at(50, 0))));
    }
}

TEST_F(Type1Fixture, DrawsTheCurveOperatorsThroughTheirControlPoints) {
    const auto font = load(fixture_font().pfb(), "pfb");
    qvCharacter* const o = font->character('O');
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->num_contours(), 1);
    EXPECT_TRUE(o->has_curves());
    // Consecutive curves stay separate segments, and closepath adds a line of its own after them.
    EXPECT_THAT(types_of(o->contour(0)),
                ElementsAre(qvCT_BEZIER, qvCT_BEZIER, qvCT_BEZIER, qvCT_LINE));
    const giPoint3 expected[] = {at(300, 0),   at(400, 0),   at(500, 100), at(500, 200),
                                 at(500, 200), at(500, 300), at(400, 400), at(300, 400),
                                 at(300, 400), at(200, 400), at(100, 300), at(100, 200),
                                 at(100, 200), at(300, 0)};
    // Built in a loop because each matcher wraps one expected point. The joints are listed twice,
    // as points_of returns them.
    std::vector<testing::Matcher<giPoint3>> near;
    for (const giPoint3& point : expected)
        near.push_back(IsNear(point));
    EXPECT_THAT(points_of(o->contour(0)), ElementsAreArray(near));
    // The outline passes through the curves' end points.
    EXPECT_GT(o->outline(qvDO_REGENERATE_CURVE, 0.001, 250)->num_points(), 8);
}

TEST_F(Type1Fixture, EndsAFlexWithALineToItsEndPoint) {
    const auto font = load(fixture_font().pfb(), "pfb");
    // The two glyphs reach (300, 0) in different ways, one through a full flex and one through a
    // bare call of subroutine 0, and must give the same contour.
    for (const int code : {'V', 'W'}) {
        const qvCharacter* const glyph = font->character(code);
        ASSERT_NE(glyph, nullptr);
        ASSERT_EQ(glyph->num_contours(), 1);
        EXPECT_THAT(points_of(glyph->contour(0)),
                    ElementsAre(IsNear(at(0, 0)), IsNear(at(300, 0)), IsNear(at(300, 200)),
                                IsNear(at(0, 0))))
            << static_cast<char>(code);
    }
}

TEST_F(Type1Fixture, CallsSubroutinesByTheirDeclaredNumbers) {
    const auto font = load(fixture_font().pfb(), "pfb");
    const qvCharacter* const l = font->character('L');
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->num_contours(), 1);
    // The step to (100, 0) is drawn by subroutine 12. It is only the sixth in the file, so looking
    // it up by position would miss it. Subroutine 7, called first, holds a hint and leaves no
    // point.
    EXPECT_THAT(points_of(l->contour(0)), ElementsAre(IsNear(at(0, 0)), IsNear(at(100, 0)),
                                                      IsNear(at(100, 100)), IsNear(at(0, 0))));
}

TEST_F(Type1Fixture, PlacesACompositesAccentBySideBearings) {
    const auto font = load(fixture_font().pfb(), "pfb");
    // The composite names its parts by their standard encoding codes, 65 for A and 194 for acute,
    // while the character itself is asked for by its ANSI code.
    const qvCharacter* const composite = font->character(193); // Aacute
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->num_contours(), 2);
    // The width is the composite's own 700, not the accent's 300.
    EXPECT_DOUBLE_EQ(font->char_width(193), 700 * scale);
    // The base glyph comes first and is not moved.
    EXPECT_THAT(points_of(composite->contour(0)),
                ElementsAre(IsNear(at(40, 0)), IsNear(at(640, 0)), IsNear(at(340, 500)),
                            IsNear(at(40, 0))));
    // The accent's own side bearing 10 moves to the composite's 40, then by (200, 50).
    EXPECT_THAT(points_of(composite->contour(1)),
                ElementsAre(IsNear(at(240, 650)), IsNear(at(340, 650)), IsNear(at(340, 750)),
                            IsNear(at(240, 650))));
}

TEST_F(Type1Fixture, KeepsAContourLeftOpen) {
    const auto font = load(fixture_font().pfb(), "pfb");
    const qvCharacter* const j = font->character('J');
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->num_contours(), 1);
    // Three points and no return to the start: without closepath the contour is kept as drawn.
    EXPECT_THAT(points_of(j->contour(0)),
                ElementsAre(IsNear(at(0, 0)), IsNear(at(100, 0)), IsNear(at(100, 100))));
    const qvCharacter* const space = font->character(' ');
    // A glyph without an outline is still a character; null is the answer for a code that has no
    // glyph.
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->num_contours(), 0);
}

TEST_F(Type1Fixture, KeysKerningByTheGlyphListsCodes) {
    const auto font = load(fixture_font().pfb(), "pfb");
    const qvKerningPairs* const pairs = font->get_kerning();
    ASSERT_NE(pairs, nullptr);
    // Four pairs are declared, but the unknown name and the line cut short are left out, without
    // failing the load.
    EXPECT_EQ(pairs->num_pairs(), 2);
    EXPECT_DOUBLE_EQ(pairs->find_offset('A', 'V'), -70 * scale);
    // Oslash is 233 in the standard encoding, but eacute there in the ANSI codes.
    EXPECT_DOUBLE_EQ(pairs->find_offset(216, 'A'), 20 * scale);
    // A pair that is not there gives an offset of 0.
    EXPECT_EQ(pairs->find_offset(233, 'A'), 0.0);
}

TEST_F(Type1Fixture, ReadsACustomEncodingWithAnyLineEnd) {
    // Builds one encoding with the given line ending. Two entries share a line, A is given two
    // codes, and code 300 lies beyond the 256 entries and names a glyph that the font does not
    // have; none of this may stop the entries for 100 to 102 from being read.
    const auto layout = [](const std::string& n) {
        return "/Encoding 256 array" + n + "0 1 255 {1 index exch /.notdef put} for" + n +
               "dup 100 /A put" + n + "dup 101 /B put dup 102 /A put" + n + "dup 300 /C put" + n +
               "readonly def";
    };
    const struct {
        std::string line_end, encoding;
    } cases[] = {
        {"\n", layout("\n")},
        {"\r", layout("\r")},
        {"\r\n", layout("\r\n")},
        {"\n", "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for dup 100 /A put dup "
               "101 /B put dup 102 /A put readonly def"},
    };
    // Each case sets the same line ending for the whole font program. The metrics always use "\n",
    // so only the reading of the program varies.
    for (const auto& c : cases) {
        Type1Font font;
        font.line_end = c.line_end;
        font.encoding = c.encoding;
        font.header = "/isFixedPitch true def" + c.line_end;
        font.glyph("A", "0 600 hsbw 0 0 rmoveto 100 hlineto 100 vlineto closepath endchar");
        font.glyph("B", "0 400 hsbw endchar");
        const auto loaded =
            load(font.pfb(), "pfb", "CapHeight 500\nStartKernPairs 1\nKPX A B 30\nEndKernPairs\n");
        ASSERT_EQ(loaded->status(), qvFONT_OK) << c.encoding;
        // Pairs are keyed by the font's own codes, the first that carries a name.
        ASSERT_NE(loaded->get_kerning(), nullptr);
        // A stands at both 100 and 102, and the pair is found under 100.
        EXPECT_DOUBLE_EQ(loaded->get_kerning()->find_offset(100, 101), 30 * scale);
        EXPECT_EQ(loaded->is_proportional(), 0);
        EXPECT_DOUBLE_EQ(loaded->fixed_width(), 600 * scale);
        // Both codes must lead to the same glyph, with its contour and width.
        for (const int code : {100, 102}) {
            ASSERT_NE(loaded->character(code), nullptr) << code << c.encoding;
            EXPECT_EQ(loaded->character(code)->num_contours(), 1);
            EXPECT_DOUBLE_EQ(loaded->char_width(code), 600 * scale);
        }
        EXPECT_DOUBLE_EQ(loaded->char_width(101), 400 * scale) << c.encoding;
        // The font's own encoding replaces the usual one, so the letter's ASCII code leads
        // nowhere.
        EXPECT_EQ(loaded->character('A'), nullptr);
    }
}

TEST_F(Type1Fixture, ScalesByTheCapHeightWhenItIsPositive) {
    // A cap height of 700 gives a top of 900 / 700, about 1.286. With 0 the divisor is 1000, hence
    // 0.9. A box with three of its four numbers counts as no box, and then top and bottom are 1
    // and 0, as for empty metrics.
    const struct {
        const char* metrics;
        double top, bottom;
    } cases[] = {
        {"CapHeight 700\nFontBBox -50 -200 1000 900\n", 900.0 / 700, -200.0 / 700},
        {"CapHeight 0\nFontBBox -50 -200 1000 900\n", 0.9, -0.2},
        {"FontBBox -50 -200 1000\n", 1.0, 0.0},
        {"", 1.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto font = load(fixture_font().pfb(), "pfb", c.metrics);
        ASSERT_EQ(font->status(), qvFONT_OK) << c.metrics;
        EXPECT_DOUBLE_EQ(font->top(), c.top) << c.metrics;
        EXPECT_DOUBLE_EQ(font->bottom(), c.bottom) << c.metrics;
        // These metrics hold no pairs, and the answer is null, not an empty table.
        EXPECT_EQ(font->get_kerning(), nullptr);
    }
}

// One byte v from 32 to 246 means v - 139. First bytes 247 to 250 and 251 to 254 take a second
// byte w: 250, 255 is 3 * 256 + 255 + 108 = 1131. After 255 come four bytes of a signed number,
// highest first. The program at the end reads 0, 1, 2, a stem hint, 3 and a broken number: the
// hint takes 1 and 2 with it, leaving 0 and 3.
TEST(Type1Charstrings, DecodeTheFourNumberForms) {
    const struct {
        std::vector<std::uint8_t> bytes;
        int value;
    } cases[] = {
        {{139}, 0},
        {{32}, -107},
        {{246}, 107},
        {{247, 0}, 108},
        {{250, 255}, 1131},
        {{251, 0}, -108},
        {{254, 255}, -1131},
        {{255, 0, 0, 1, 0}, 256},
        {{255, 255, 255, 255, 255}, -1},
    };
    for (const auto& c : cases) {
        const qvCharstring program = qv_decode_charstring(c.bytes);
        // Exactly one element, so the bytes after the first are not read again as numbers.
        ASSERT_EQ(program.size(), 1u);
        EXPECT_FALSE(program[0].is_operator);
        EXPECT_EQ(program[0].value, c.value);
    }
    // Hints are dropped with their operands, and a number cut short is dropped.
    EXPECT_THAT(qv_decode_charstring(std::vector<std::uint8_t>{139, 140, 141, 1, 142, 255, 0}),
                ElementsAre(testing::Field(&qvCharstringElement::value, 0),
                            testing::Field(&qvCharstringElement::value, 3)));
}

TEST_F(Type1Fixture, RefusesDamagedFontsCleanly) {
    const Type1Font good = fixture_font();
    const std::string clear = good.clear_text();
    const std::string plain = good.private_text();
    // Adds one glyph to the good font, so any refusal comes from that glyph's program.
    const auto with_glyph = [&](const char* program) {
        Type1Font font = fixture_font();
        font.glyph("B", program);
        return font.pfb();
    };
    // The added glyph always calls subroutine 20, so a number other than 20 would leave the new
    // subroutine unused.
    const auto with_subr = [&](int number, const char* program) {
        Type1Font font = fixture_font();
        font.subr(number, program);
        font.glyph("B", "0 100 hsbw 20 callsubr endchar");
        return font.pfb();
    };
    // Subroutines 20 to 39 each call the next one twice, so subroutine 40 would run 2^20 =
    // 1,048,576 times. No subroutine calls itself, so a check for recursion alone would not stop
    // this.
    const auto call_tree = [] {
        Type1Font font = fixture_font();
        for (int level = 20; level < 40; ++level) {
            const std::string next = std::to_string(level + 1) + " callsubr ";
            font.subr(level, next + next + "return");
        }
        font.subr(40, "0 0 rlineto return");
        font.glyph("B", "0 100 hsbw 20 callsubr endchar");
        return font.pfb();
    };
    // Where the first bytes of this glyph's entry stand in the private text. Cutting here ends the
    // font between two charstrings, and cutting 12 characters later ends it inside one.
    const std::size_t charstring = plain.find("/H ");
    // The segment after the clear text says it is clear text too.
    std::string no_binary = good.pfb();
    // A segment opens with six bytes: a marker, a type and a four-byte length. Skipping the first
    // header and the clear text reaches the second header, and one more its type, where 1 means
    // text and 2 binary.
    no_binary[6 + clear.size() + 1] = 1;
    // Damage to the structure or to a glyph's program refuses the font, but a file that merely
    // stops between charstrings or within the clear text still loads.
    const struct {
        const char* what;
        std::string program;
        const char* extension;
        qvFontStatus status;
    } cases[] = {
        {"an upper-case extension", good.pfb(), "PFB", qvFONT_BAD},
        {"no segment header", good.pfa(), "pfb", qvFONT_BAD},
        {"no font type", "%!PS-Other\n" + good.pfa(), "pfa", qvFONT_BAD},
        {"no binary segment after eexec", no_binary, "pfb", qvFONT_BAD},
        {"a call of a missing subroutine", with_glyph("0 100 hsbw 9 callsubr endchar"), "pfb",
         qvFONT_BAD},
        {"a recursive subroutine", with_subr(20, "20 callsubr return"), "pfb", qvFONT_BAD},
        {"a tree of calls a million leaves wide", call_tree(), "pfb", qvFONT_BAD},
        {"an end inside a charstring", Type1Font::as_pfb(clear, plain.substr(0, charstring + 12)),
         "pfb", qvFONT_BAD},
        {"a huge byte count",
         Type1Font::as_pfb(clear, plain.substr(0, charstring) + "/B 2000000000 RD xyz"), "pfb",
         qvFONT_BAD},
        {"an end between charstrings", Type1Font::as_pfb(clear, plain.substr(0, charstring)), "pfb",
         qvFONT_OK},
        {"an end in the clear text", clear.substr(0, 60), "pfa", qvFONT_OK},
    };
    // The errors are taken in every round, so each case must account for its own: exactly one 1000
    // for a refused font and none for a loaded one.
    for (const auto& c : cases) {
        const auto font = load(c.program, c.extension);
        EXPECT_EQ(font->status(), c.status) << c.what;
        EXPECT_THAT(errors.take(),
                    c.status == qvFONT_OK ? std::vector<int>{} : std::vector<int>{1000})
            << c.what;
    }
}

TEST_F(Type1Fixture, AnswersNotFoundForMissingFiles) {
    // Each of the two fonts lacks one file and has the other, so both lookups are tested apart.
    const std::string& program = font_file("pfb").write(fixture_font().pfb());
    const qvTextFont no_metrics(qvFONT_ADOBE_TYPE1, program.c_str(), "/nonexistent.afm", 0, 0, 0);
    EXPECT_EQ(no_metrics.status(), qvFONT_NOT_FOUND);
    const std::string& metrics_path = afm.write(metrics());
    const qvTextFont no_program(qvFONT_ADOBE_TYPE1, "/nonexistent.pfb", metrics_path.c_str(), 0, 0,
                                0);
    EXPECT_EQ(no_program.status(), qvFONT_NOT_FOUND);
    // One error for each font, and no further one for a load that was given up.
    EXPECT_THAT(errors.take(), ElementsAre(990, 990));
}

// ---- Real fonts, checked against their own AFM files

/// The paths of the package's font programs and metrics, as the build found them.
std::string package_file(const std::string& name) {
    std::istringstream files(QVS_TYPE1_FONT_FILES);
    std::string path;
    // The list is divided by '|'. The slash in front of the name makes the whole file name match,
    // not just the end of a longer one.
    while (std::getline(files, path, '|')) {
        if (path.ends_with("/" + name))
            return path;
    }
    // Marks the test as failed but does not end it; the caller goes on with an empty path.
    ADD_FAILURE() << name << " is missing: install the package fonts-urw-base35";
    return {};
}

/// What an AFM file says of a glyph.
struct AfmGlyph {
    // Stays -1 for a glyph that the font's encoding leaves out.
    int code = -1;
    double width = 0;
    double box[4] = {};
};

/// An AFM file read on its own: the glyphs by name, the kerning pairs and the cap height.
struct Afm {
    std::map<std::string, AfmGlyph> glyphs;
    std::vector<std::pair<std::pair<std::string, std::string>, double>> kerning;
    // Used when the file has no CapHeight line.
    double cap_height = 1000;

    // Goes by the first word of each line and ignores lines with other keys. A file that cannot be
    // opened leaves the maps empty, which the tests notice by the least number of glyphs that they
    // demand.
    explicit Afm(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "CapHeight") {
                words >> cap_height;
            } else if (key == "KPX") {
                std::string first, second;
                double amount = 0;
                words >> first >> second >> amount;
                kerning.push_back({{first, second}, amount});
            } else if (key == "C") {
                // The glyph line is passed on whole, because its first field carries the code.
                read_glyph(line);
            }
        }
    }

    // Fields are divided by ';' and each starts with its key, so "C 65 ; WX 700 ; N A" gives code
    // 65, width 700 and name A. Keys not listed are skipped, and the order of the fields does not
    // matter.
    void read_glyph(const std::string& line) {
        AfmGlyph glyph;
        std::string name;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ';')) {
            std::istringstream words(field);
            std::string key;
            words >> key;
            if (key == "C")
                words >> glyph.code;
            else if (key == "WX")
                words >> glyph.width;
            else if (key == "N")
                words >> name;
            else if (key == "B")
                words >> glyph.box[0] >> glyph.box[1] >> glyph.box[2] >> glyph.box[3];
        }
        glyphs[name] = glyph;
    }
};

/// The ANSI code of a glyph name, for the names whose code we know without the library: the
/// printable ASCII of the standard encoding, which ANSI shares but for two, and a few others.
int ansi_code(const std::string& name, const Afm& afm) {
    // An entry of -1 makes the callers skip the glyph. The two curly quotes need it: the standard
    // encoding has them at 39 and 96, where ANSI has quotesingle and grave.
    static const std::map<std::string, int> others = {
        {"quotesingle", 39}, {"grave", 96},       {"eacute", 233},    {"Oslash", 216},
        {"udieresis", 252},  {"germandbls", 223}, {"ydieresis", 255}, {"Euro", -1},
        {"quoteright", -1},  {"quoteleft", -1},   {"copyright", 169}, {"AE", 198},
    };
    if (const auto found = others.find(name); found != others.end())
        return found->second;
    const auto glyph = afm.glyphs.find(name);
    const int code = glyph != afm.glyphs.end() ? glyph->second.code : -1;
    // Leaves out the space, code 32, which has no contours for the callers to measure.
    return code > 32 && code < 127 ? code : -1;
}

/// The box of a glyph's contours' control points, in design units.
giBox2 control_box(const qvCharacter& glyph, double cap_height) {
    // The limits start inverted so that the first point sets all four. A glyph without contours
    // would keep them that way, so the caller checks for contours first.
    double low[2] = {DBL_MAX, DBL_MAX}, high[2] = {-DBL_MAX, -DBL_MAX};
    for (int i = 0; i < glyph.num_contours(); ++i) {
        // Control points can lie outside their curve. The box agrees with the AFM's only where the
        // curves have end points at their extremes, as Type 1 outlines are customarily drawn.
        for (const giPoint3& p : points_of(glyph.contour(i))) {
            low[0] = std::min(low[0], p.x * cap_height);
            low[1] = std::min(low[1], p.y * cap_height);
            high[0] = std::max(high[0], p.x * cap_height);
            high[1] = std::max(high[1], p.y * cap_height);
        }
    }
    return {low[0], low[1], high[0], high[1]};
}

class Type1RealFonts : public OpenLibrary, public testing::WithParamInterface<const char*> {};

TEST_P(Type1RealFonts, AgreeWithTheirMetrics) {
    const std::string name = GetParam();
    const Afm afm(package_file(name + ".afm"));
    const qvTextFont font(qvFONT_ADOBE_TYPE1, package_file(name + ".pfb").c_str(),
                          package_file(name + ".afm").c_str(), 0, 0, 0);
    ASSERT_EQ(font.status(), qvFONT_OK);
    const double cap = afm.cap_height;

    int checked = 0;
    for (const auto& [glyph_name, glyph] : afm.glyphs) {
        const int code = ansi_code(glyph_name, afm);
        // Skips glyphs whose ANSI code is not known independently of the library.
        if (code < 0)
            continue;
        ++checked;
        EXPECT_NEAR(font.char_width(code), glyph.width / cap, 1e-12) << glyph_name;
        const qvCharacter* const character = font.character(code);
        ASSERT_NE(character, nullptr) << glyph_name;
        ASSERT_GT(character->num_contours(), 0) << glyph_name;
        const giBox2 box = control_box(*character, cap);
        // One design unit, whereas the widths above must agree to rounding error.
        const double tolerance = 1;
        EXPECT_NEAR(box.min.x, glyph.box[0], tolerance) << glyph_name;
        EXPECT_NEAR(box.min.y, glyph.box[1], tolerance) << glyph_name;
        EXPECT_NEAR(box.max.x, glyph.box[2], tolerance) << glyph_name;
        EXPECT_NEAR(box.max.y, glyph.box[3], tolerance) << glyph_name;
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GT(checked, 90);

    // Each pair between glyphs of known codes is there, with the AFM's amount.
    const qvKerningPairs* const pairs = font.get_kerning();
    ASSERT_NE(pairs, nullptr);
    int known = 0;
    for (const auto& [names, amount] : afm.kerning) {
        const int c1 = ansi_code(names.first, afm), c2 = ansi_code(names.second, afm);
        if (c1 < 0 || c2 < 0)
            continue;
        // Counted for the same reason as the glyphs: the final check fails if hardly any pair was
        // compared.
        ++known;
        EXPECT_NEAR(
            pairs->find_offset(static_cast<unsigned short>(c1), static_cast<unsigned short>(c2)),
            amount / cap, 1e-12)
            << names.first << " " << names.second;
    }
    EXPECT_GT(known, 100);
}

TEST(Type1Encodings, AgreeWithAFontOfTheStandardEncoding) {
    // The AFM file of a font of the standard encoding gives each encoded glyph its code.
    const Afm afm(package_file("NimbusSans-Regular.afm"));
    int encoded = 0;
    for (const auto& [name, glyph] : afm.glyphs) {
        if (glyph.code < 0)
            continue;
        ++encoded;
        EXPECT_EQ(qv_standard_encoding_name(glyph.code), name);
    }
    int named = 0, ansi = 0;
    // Runs one step past either end of 0 to 255. A name given for -1 or 256 would push the totals
    // beyond those expected.
    for (int code = -1; code < 257; ++code) {
        named += !qv_standard_encoding_name(code).empty();
        if (const std::string_view name = qv_ansi_name(code); !name.empty()) {
            ++ansi;
            // The way back must reach the same code, so no name may stand at two ANSI codes.
            EXPECT_EQ(qv_ansi_code(name), code) << name;
        }
    }
    EXPECT_EQ(encoded, 149);
    // Equal to the number of encoded glyphs, so the table has no name beyond those the font
    // confirms.
    EXPECT_EQ(named, 149);
    EXPECT_EQ(ansi, 214);
    EXPECT_EQ(qv_ansi_name(173), "minus");
    EXPECT_EQ(qv_ansi_name(176), "ring");
    EXPECT_EQ(qv_ansi_code("fi"), -1);
}

INSTANTIATE_TEST_SUITE_P(Urw, Type1RealFonts,
                         testing::Values("NimbusSans-Regular", "NimbusRoman-Italic",
                                         "URWBookman-Light", "C059-Bold"));

TEST_F(Type1Fixture, HatchesARealOOverItsArea) {
    const qvTextFont font(qvFONT_ADOBE_TYPE1, package_file("NimbusSans-Regular.pfb").c_str(),
                          package_file("NimbusSans-Regular.afm").c_str(), 0, 0, 0);
    ASSERT_EQ(font.status(), qvFONT_OK);
    qvCharacter& o = *font.character('O');
    const qvMultiline& outline = *o.outline(qvDO_REGENERATE_CURVE, 1e-4, 0);
    // The outer edge and the counter.
    ASSERT_EQ(outline.size(), 2);
    // The shoelace area: the counter runs the other way round, so it is taken off.
    double area = 0;
    for (int c = 0; c < outline.size(); ++c) {
        const qvPolyline3P& polyline = outline[c];
        // No edge is added from the last point to the first, so the sum relies on each polyline
        // ending where it began.
        for (int i = 0; i + 1 < polyline.num_points(); ++i) {
            const giPoint3 &a = polyline.point(i), &b = polyline.point(i + 1);
            area += (a.x * b.y - b.x * a.y) / 2;
        }
    }
    area = std::abs(area);
    for (const int n : {100, 400}) {
        const qvHatchLines* const hatches = o.hatches(n, font.max_char_width());
        ASSERT_NE(hatches, nullptr);
        double length = 0;
        // Points 2i and 2i + 1 are the two ends of one hatch line.
        for (int i = 0; i < hatches->num_hatch_lines(); ++i)
            length +=
                (hatches->hatches().point(2 * i + 1) - hatches->hatches().point(2 * i)).length();
        // Lines of slope 1, 1 / (n / 2) apart in y - x.
        const double spacing = std::sqrt(0.5) / (n / 2);
        EXPECT_NEAR(length * spacing / area, 1, 1.0 / n) << n;
    }
}

TEST_F(Type1Fixture, ReadsAMonospacedFontAsFixedPitch) {
    const qvTextFont font(qvFONT_ADOBE_TYPE1, package_file("NimbusMonoPS-Regular.pfb").c_str(),
                          package_file("NimbusMonoPS-Regular.afm").c_str(), 0, 0, 0);
    ASSERT_EQ(font.status(), qvFONT_OK);
    const Afm afm(package_file("NimbusMonoPS-Regular.afm"));
    // The pitch is read from the font program, and every advance is the same, so the widest equals
    // the fixed width.
    EXPECT_EQ(font.is_proportional(), 0);
    EXPECT_DOUBLE_EQ(font.fixed_width(), 600 / afm.cap_height);
    EXPECT_DOUBLE_EQ(font.max_char_width(), font.fixed_width());
}

TEST_F(Type1Fixture, KeysAFontOfItsOwnEncodingByItsCodes) {
    const std::string metrics_path = package_file("StandardSymbolsPS.afm");
    const qvTextFont font(qvFONT_ADOBE_TYPE1, package_file("StandardSymbolsPS.pfb").c_str(),
                          metrics_path.c_str(), 0, 0, 0);
    ASSERT_EQ(font.status(), qvFONT_OK);
    const Afm afm(metrics_path);
    int checked = 0;
    for (const auto& [name, glyph] : afm.glyphs) {
        // A glyph without a code cannot be asked for.
        if (glyph.code < 0)
            continue;
        ++checked;
        // The AFM's codes are used directly, without ansi_code, because this font is keyed by its
        // own encoding.
        EXPECT_NEAR(font.char_width(glyph.code), glyph.width / afm.cap_height, 1e-12) << name;
    }
    EXPECT_GT(checked, 180);
}

} // namespace
