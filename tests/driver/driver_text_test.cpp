/*
 * Draws text and annotation text through a driver that records line segments, then compares the
 * recorded strokes with positions worked out separately from the font's glyph data. SoftwareText
 * sets known text attributes and builds the expected strokes; AnnotationText adds the separate
 * annotation attributes, and BitmapDriver notes bitmaps as well as strokes. Fonts of one simple
 * glyph come in through a reader callback, so that outlines, hatches and curves can be checked by
 * plain geometry. Recorded segments pile up over calls, so a test clears them before a drawing it
 * compares afresh. A font of a test's own is taken back from the driver before the test ends.
 */
#include "driver/character_driver.h"

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/font/font_base.h>
#include <qvs/platform/geometry/xform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Gives every test the same starting attributes: height 20, expansion 1 and spacing 0.1, which
// makes a gap of 0.1 * 20 = 2 units between characters. The expected positions below are written
// for these values unless a test sets its own.
class SoftwareText : public CharacterTest {
protected:
    SoftwareText() {
        driver.the_height = 20;
        driver.the_expansion = 1;
        driver.the_spacing = 0.1;
        driver.the_path = qvPATH_RIGHT;
        driver.the_h_alignment = qvH_ALIGN_NORMAL;
        driver.the_v_alignment = qvV_ALIGN_NORMAL;
        driver.char_upvector(qvCharUpVector(giVector2(0, 1)));
    }

    /// The strokes of the string with character i's glyph point p at `place(i, p)`.
    std::vector<DrawnSegment> text_strokes(const std::string& text,
                                           const std::function<giPoint3(int, giPoint3)>& place) {
        // Builds the list one character at a time in string order, handing the character's index
        // to place, so the caller alone decides how characters advance. An empty string gives an
        // empty list.
        std::vector<DrawnSegment> out;
        for (int i = 0; i < int(text.size()); ++i) {
            const auto glyph =
                strokes(font, text[i], [&](const giPoint3& p) { return place(i, p); });
            out.insert(out.end(), glyph.begin(), glyph.end());
        }
        return out;
    }

    // Declared before k, because members are initialised in declaration order and k reads the
    // font's height.
    const qvTextFont& font = *qvS::text_font(0);
    /// Design units to text units, for the height of 20.
    const double k = 20 / font.height();
};

TEST_F(SoftwareText, PutsEachGlyphOfTheBuiltInFontWhereItsDataSays) {
    // Colour, width and line style are all set away from what the checks at the end expect of the
    // driver itself, so that a mix-up between text attributes and line attributes shows.
    driver.text_colour(gsColour(0.25, 0.5, 0.75));
    driver.char_line_width(3);
    driver.line_style(qvDOTTED_LINE);
    driver.text2d(qvText2D({50, 60}, "Hig!"));

    // The base line stands on the text point; each character moves on by its cell and spacing.
    const double advance = font.fixed_width() * k + 0.1 * 20;
    // The font's base line is taken off p.y so that a point on it lands at y = 60. The second
    // character starts one advance further right, at 50 + advance.
    const auto expected = text_strokes("Hig!", [&](int i, giPoint3 p) {
        return giPoint3(50 + i * advance + k * p.x, 60 + k * (p.y - font.base()), 0);
    });
    expect_segments(driver.segments, expected, 1e-9, "Hig!");
    // Strokes take the text colour and the character line width of 3, but stay solid although the
    // driver's line style is dotted.
    for (const DrawnSegment& segment : driver.segments) {
        EXPECT_TRUE(equal(segment.colour, gsColour(0.25, 0.5, 0.75), 1e-12));
        EXPECT_EQ(segment.style, qvSOLID_LINE);
        EXPECT_EQ(segment.width, 3);
    }
    // Drawing text must leave the driver's own line attributes and modelling as they were: the
    // strokes were 3 wide, yet the line width is still 1.
    EXPECT_EQ(driver.the_line_style, qvDOTTED_LINE);
    EXPECT_EQ(driver.the_line_width, 1);
    EXPECT_EQ(driver.get_modelling().kind(), giKindIdentity);
}

// Each case states its expected layout for upright text around the origin, and the loop then turns
// that layout by the up vector and moves it to the text point. A new case therefore needs only
// upright formulas in place.
TEST_F(SoftwareText, FollowsUpVectorPathExpansionAndAlignment) {
    const double w = font.fixed_width(), sp = 0.1 * 20;
    const double line = (font.top() - font.bottom()) * k;
    const double widest = font.max_char_width() * k;
    // Every case spells out all its fields and the loop applies them all, so no case depends on
    // what an earlier one left in the driver. The place functions hold w, sp, line and widest by
    // reference and are valid only inside this test.
    const struct Case {
        const char* name;
        giVector2 up{0, 1};
        qvTextPathType path = qvPATH_RIGHT;
        double expansion = 1;
        qvHorizontalAlignmentType horizontal = qvH_ALIGN_NORMAL;
        qvVerticalAlignmentType vertical = qvV_ALIGN_NORMAL;
        /// Where character i's glyph point p goes, relative to the text point, upright.
        std::function<giPoint2(int, giPoint3)> place;
    } cases[] = {
        {"up vector (-1, 0)",
         {-1, 0},
         qvPATH_RIGHT,
         1,
         qvH_ALIGN_NORMAL,
         qvV_ALIGN_NORMAL,
         [&](int i, giPoint3 p) {
             // The same layout as for unturned text; the turn comes only from the up vector in the
             // loop below.
             return giPoint2(i * (w * k + sp) + k * p.x, k * (p.y - font.base()));
         }},
        {"expansion 2",
         {0, 1},
         qvPATH_RIGHT,
         2,
         qvH_ALIGN_NORMAL,
         qvV_ALIGN_NORMAL,
         [&](int i, giPoint3 p) {
             // Expansion widens the glyph and its cell but not the gap: the advance is 2 * w * k +
             // 2, not twice the whole.
             return giPoint2(i * (2 * w * k + sp) + 2 * k * p.x, k * (p.y - font.base()));
         }},
        {"expansion -1 mirrors each glyph",
         {0, 1},
         qvPATH_RIGHT,
         -1,
         qvH_ALIGN_NORMAL,
         qvV_ALIGN_NORMAL,
         [&](int i, giPoint3 p) {
             // Only the glyph's own x is negated. The advance keeps the positive cell width, so
             // the characters still run to the right while each is mirrored about its origin.
             return giPoint2(i * (w * k + sp) - k * p.x, k * (p.y - font.base()));
         }},
        {"path left ends at the point",
         {0, 1},
         qvPATH_LEFT,
         1,
         qvH_ALIGN_NORMAL,
         qvV_ALIGN_NORMAL,
         [&](int i, giPoint3 p) {
             // The first cell lies wholly left of the point, starting at -w * k, and the next
             // starts at -2 * w * k - 2, a further cell and gap to the left.
             return giPoint2(-(i + 1) * w * k - i * sp + k * p.x, k * (p.y - font.base()));
         }},
        {"path up",
         {0, 1},
         qvPATH_UP,
         1,
         qvH_ALIGN_NORMAL,
         qvV_ALIGN_NORMAL,
         [&](int i, giPoint3 p) {
             // Characters are centred across the path by half the widest cell, and each stands a
             // line height plus the gap above the one before. The first has its base line on the
             // point.
             return giPoint2(-widest / 2 + k * p.x, i * (line + sp) + k * (p.y - font.base()));
         }},
        {"path down starts a line below",
         {0, 1},
         qvPATH_DOWN,
         1,
         qvH_ALIGN_NORMAL,
         qvV_ALIGN_NORMAL,
         [&](int i, giPoint3 p) {
             // The base is not subtracted here: moving down by a whole line height puts the top of
             // the first character at the point, given that the font's bottom line is at design y
             // = 0.
             return giPoint2(-widest / 2 + k * p.x, -(i + 1) * line - i * sp + k * p.y);
         }},
        {"centre and half",
         {0, 1},
         qvPATH_RIGHT,
         1,
         qvH_ALIGN_CENTRE,
         qvV_ALIGN_HALF,
         [&](int i, giPoint3 p) {
             // Three characters have three cells but only two gaps between them, so the string is
             // 3 * w * k + 4 long.
             const double along = 3 * w * k + 2 * sp;
             // Starting at minus half the length centres the string on the point. The half line is
             // half the character height above the base line, so the text sinks by 20 / 2 = 10.
             return giPoint2(-along / 2 + i * (w * k + sp) + k * p.x, k * (p.y - font.base()) - 10);
         }},
        {"right and top",
         {0, 1},
         qvPATH_RIGHT,
         1,
         qvH_ALIGN_RIGHT,
         qvV_ALIGN_TOP,
         [&](int i, giPoint3 p) {
             const double along = 3 * w * k + 2 * sp;
             // Starting a full string length to the left makes the last cell end at the point. The
             // vertical shift is the one of the downward path's first character.
             return giPoint2(-along + i * (w * k + sp) + k * p.x, -line + k * p.y);
         }},
    };
    // The segments are cleared for each case, since the comparison takes everything the driver has
    // recorded.
    for (const Case& c : cases) {
        driver.segments.clear();
        driver.char_upvector(qvCharUpVector(c.up));
        driver.the_path = c.path;
        driver.the_expansion = c.expansion;
        driver.the_h_alignment = c.horizontal;
        driver.the_v_alignment = c.vertical;
        driver.text2d(qvText2D({200, 150}, "AbY"));
        // The up vector turns local y onto itself and local x onto (uy, -ux).
        const auto expected = text_strokes("AbY", [&](int i, giPoint3 p) {
            // The up vector must have length 1 for the formula below to turn without scaling. With
            // up (-1, 0), the local point (1, 0) goes to (200, 151) and (0, 1) goes to (199, 150):
            // a quarter turn counter-clockwise.
            const giPoint2 q = c.place(i, p);
            return giPoint3(200 + q.x * c.up.y + q.y * c.up.x, 150 - q.x * c.up.x + q.y * c.up.y,
                            0);
        });
        expect_segments(driver.segments, expected, 1e-9, c.name);
    }
}

TEST_F(SoftwareText, DrawsCapitalsInsideTheirExtentOnEveryPathAndAlignment) {
    // Capitals stand between the base and cap lines, inside the box of every alignment; what
    // would hang outside is a descender, and these have none.
    const char* const text = "HELLO WORLD";
    driver.the_expansion = 1.5;
    const qvHorizontalAlignmentType horizontals[] = {qvH_ALIGN_NORMAL, qvH_ALIGN_LEFT,
                                                     qvH_ALIGN_CENTRE, qvH_ALIGN_RIGHT};
    const qvVerticalAlignmentType verticals[] = {qvV_ALIGN_NORMAL, qvV_ALIGN_TOP,
                                                 qvV_ALIGN_CAP,    qvV_ALIGN_HALF,
                                                 qvV_ALIGN_BASE,   qvV_ALIGN_BOTTOM};
    for (const qvTextPathType path : {qvPATH_RIGHT, qvPATH_LEFT, qvPATH_UP, qvPATH_DOWN})
        for (const qvHorizontalAlignmentType horizontal : horizontals)
            for (const qvVerticalAlignmentType vertical : verticals) {
                driver.the_path = path;
                driver.the_h_alignment = horizontal;
                driver.the_v_alignment = vertical;
                driver.segments.clear();
                driver.text2d(qvText2D({200, 150}, text));
                // The count 11 is the length of the text, and 1.5, 0.1 and 20 repeat the driver's
                // expansion, spacing and height. They have to change together, or the box
                // describes other text than the one drawn.
                const giBox2 extent =
                    font.text_extent(text, 11, 1.5, 0.1, 20, path, horizontal, vertical, nullptr);
                giBox2 drawn;
                // The extent is relative to the text point, so the point (200, 150) is taken off
                // each stroke end before the two boxes are compared.
                for (const DrawnSegment& s : driver.segments)
                    drawn.merge(giPoint2(s.from.x - 200, s.from.y - 150))
                        .merge(giPoint2(s.to.x - 200, s.to.y - 150));
                const std::string what = std::to_string(path) + " " + std::to_string(horizontal) +
                                         " " + std::to_string(vertical);
                // Ends the test at the first combination that draws nothing, since a box merged
                // from no points would make the comparisons below meaningless.
                ASSERT_FALSE(driver.segments.empty()) << what;
                EXPECT_TRUE(extent.contains(drawn.min, 1e-9) && extent.contains(drawn.max, 1e-9))
                    << what;
                // And the box fits them, with less than a cell to spare across the path and no
                // more than the lines above the cap and below the base along it.
                const double cell = 1.5 * font.max_char_width() * k;
                const double lines = (font.top() - font.cap() + font.base() - font.bottom()) * k;
                EXPECT_LE(extent.max.x - extent.min.x - (drawn.max.x - drawn.min.x), cell) << what;
                EXPECT_LE(extent.max.y - extent.min.y - (drawn.max.y - drawn.min.y), lines + 1e-9)
                    << what;
            }
}

TEST_F(SoftwareText, SpansItsPlaneByTheElementsVectors) {
    const auto upright = [&](int i, giPoint3 p) {
        // The 2 is the gap, 0.1 of the height of 20.
        return giPoint2(i * (font.fixed_width() * k + 2) + k * p.x, k * (p.y - font.base()));
    };
    // The stretch factors follow from cross products: (2, 0, 0) x (0, 1, 0) is (0, 0, 2), and (0,
    // 0, 2) x (2, 0, 0) is (0, 4, 0). Local x is therefore doubled and local y quadrupled,
    // although the second vector has length 1.
    driver.text3d(qvText({100, 100, 0}, {2, 0, 0}, {0, 1, 0}, "Te"));
    // The frame's columns are (2, 0, 0), (0, 4, 0) and (0, 0, 2).
    expect_segments(driver.segments,
                    text_strokes("Te",
                                 [&](int i, giPoint3 p) {
                                     const giPoint2 q = upright(i, p);
                                     return giPoint3(100 + 2 * q.x, 100 + 4 * q.y, 0);
                                 }),
                    1e-9, "stretched");

    // Equal vectors span no plane and fall back to the xy plane.
    driver.segments.clear();
    // The cross product of equal vectors is zero, so no frame can be built from them; the expected
    // strokes are those of an unstretched frame.
    driver.text3d(qvText({100, 100, 0}, {0, 0, 1}, {0, 0, 1}, "Te"));
    expect_segments(driver.segments,
                    text_strokes("Te",
                                 [&](int i, giPoint3 p) {
                                     const giPoint2 q = upright(i, p);
                                     return giPoint3(100 + q.x, 100 + q.y, 0);
                                 }),
                    1e-9, "fallen back");
}

TEST_F(SoftwareText, DrawsNothingAtZeroHeightOrExpansion) {
    // The segments are not cleared between the cases, because nothing may be recorded by any of
    // them. Each case makes one of the two values zero and keeps the other usable, so each zero is
    // shown to be enough alone.
    for (const auto& [height, expansion] : {std::pair{0.0, 1.0}, {20.0, 0.0}}) {
        driver.the_height = height;
        driver.the_expansion = expansion;
        driver.text2d(qvText2D({200, 150}, "Hi"));
        driver.text3d(qvText({200, 150, 0}, {1, 0, 0}, {0, 1, 0}, "Hi"));
        EXPECT_TRUE(driver.segments.empty()) << height << " " << expansion;
    }
}

/// A font of one glyph, 'O': a square ring of side 1 with a hole of side 0.5, as two contours.
qvFontStatus ring_font(char*, char*, double&, double&, double&, double&, double&, double& max_width,
                       int&, int&, qvFontBaseCharList& glyphs) {
    max_width = 1;
    // The 2 matches the two contours added below.
    auto* ring = new qvCharacter(2);
    // Adds a closed square from (a, a) to (b, b), repeating the first corner at the end. Both
    // squares run the same way round, so the hole cannot be told from the outer edge by its
    // direction.
    const auto square = [&](double a, double b) {
        const csPolyline3 sides{{a, a, 0}, {b, a, 0}, {b, b, 0}, {a, b, 0}, {a, a, 0}};
        ring->add_segment(&sides);
    };
    square(0, 1);
    // Starts the hole as a contour of its own; without this its sides would follow on in the
    // contour of the outer square.
    ring->new_contour();
    square(0.25, 0.75);
    glyphs.add(new qvFontBaseChar('O', ring, 0, 1));
    return qvFONT_OK;
}

/// A text font of the application's format, read by `reader`.
std::unique_ptr<qvTextFont> application_font(qvFontBase::FontReader reader) {
    // The reader is registered through a static function and stays set only while the font is
    // built, so it must be in place before the constructor runs. Clearing it afterwards keeps it
    // from serving fonts that other tests create.
    qvFontBase::set_fendry_font_reader(reader);
    auto font = std::make_unique<qvTextFont>(qvFONT_APPLICATION_FORMAT, "font", "", 0, 0, 0);
    qvFontBase::set_fendry_font_reader(nullptr);
    return font;
}

TEST_F(SoftwareText, HatchesStayInsideTheGlyphOutline) {
    const auto held = application_font(ring_font);
    qvTextFont& ring = *held;
    driver.set_text_font(&ring);
    driver.the_height = 100;
    driver.the_h_alignment = qvH_ALIGN_LEFT;
    driver.the_v_alignment = qvV_ALIGN_BASE;

    // A first drawing without hatches counts the outline alone: two squares of four sides make 8
    // segments. That count then marks where the hatches begin in the second drawing.
    driver.hatch_style(qvHatchStyle(qvHATCH_STYLE_OFF));
    driver.text2d(qvText2D({100, 100}, "O"));
    const std::size_t outline = driver.segments.size();
    EXPECT_EQ(outline, 8u);
    driver.segments.clear();
    driver.hatch_style(qvHatchStyle(qvHATCH_STYLE_ON, 16));
    driver.text2d(qvText2D({100, 100}, "O"));
    // More than ten hatches must be present, or the loop below would have little or nothing to
    // check.
    ASSERT_GT(driver.segments.size(), outline + 10);

    // The ring covers 100..200 with a hole over 125..175.
    const auto in_ring = [](double x, double y) {
        const double e = 1e-6;
        const bool in_outer = x >= 100 - e && x <= 200 + e && y >= 100 - e && y <= 200 + e;
        const bool in_hole = x > 125 + e && x < 175 - e && y > 125 + e && y < 175 - e;
        return in_outer && !in_hole;
    };
    // Starts past the outline, which relies on the driver drawing the outline before the hatches.
    for (std::size_t i = outline; i < driver.segments.size(); ++i) {
        const DrawnSegment& s = driver.segments[i];
        // Nine samples for each hatch. Steps of 0.125 are exact in binary, so t reaches 1 and the
        // far end is tested. A hatch 100 long is sampled every 12.5, too closely to step over a
        // hole 50 wide.
        for (double t = 0; t <= 1; t += 0.125) {
            const double x = std::lerp(s.from.x, s.to.x, t), y = std::lerp(s.from.y, s.to.y, t);
            EXPECT_TRUE(in_ring(x, y)) << "hatch " << i << " at " << x << " " << y;
        }
    }
    // The driver belongs to the fixture and outlives the font, which is freed when held goes out
    // of scope, so the driver must let go of it first.
    driver.set_text_font(nullptr);
}

/// A font of one glyph, 'D': a stem from (0, 0) up to (0, 1) and a cubic bowl back down.
qvFontStatus bowl_font(char*, char*, double&, double&, double&, double&, double&, double& max_width,
                       int&, int&, qvFontBaseCharList& glyphs) {
    max_width = 1;
    auto* d = new qvCharacter(1);
    // The stem ends where the bowl starts and the bowl returns to where the stem starts, so the
    // two segments close the contour.
    const csPolyline3 stem{{0, 0, 0}, {0, 1, 0}};
    const csBezCurve3 bowl{{0, 1, 0}, {1.2, 1, 0}, {1.2, 0, 0}, {0, 0, 0}};
    d->add_segment(&stem);
    d->add_segment(&bowl);
    glyphs.add(new qvFontBaseChar('D', d, 0, 1));
    return qvFONT_OK;
}

TEST_F(SoftwareText, DrawsTheCurvesOfAnOutlineThroughTheCurveOperation) {
    const auto font_of_d = application_font(bowl_font);
    driver.set_text_font(font_of_d.get());
    driver.the_height = 100;
    driver.the_h_alignment = qvH_ALIGN_LEFT;
    driver.the_v_alignment = qvV_ALIGN_BASE;
    driver.hatch_style(qvHatchStyle(qvHATCH_STYLE_OFF));
    driver.draw_quality().text_rendering_outline_style(qvTEXT_RENDERING_OUTLINE_CURVE);
    driver.text2d(qvText2D({100, 100}, "D"));

    // The stem is one segment; the bowl, 100 pixels high, is polygonised to within a pixel.
    const giPoint3 bowl[] = {{0, 1, 0}, {1.2, 1, 0}, {1.2, 0, 0}, {0, 0, 0}};
    // A bowl drawn as its single chord, or with only a few pieces, would fail here; the distance
    // check alone would not notice, because the ends of a single chord lie on the curve.
    ASSERT_GT(driver.segments.size(), 8u);
    // Index 0 is the stem, which does not lie on the bowl, so the loop starts after it.
    for (std::size_t i = 1; i < driver.segments.size(); ++i) {
        const DrawnSegment& s = driver.segments[i];
        for (const giPoint3& end : {s.from, s.to}) {
            double nearest = HUGE_VAL;
            // This k hides the fixture's scale of the same name. Neighbouring samples are at most
            // 3 * 1.2 * 100 / 1000 = 0.36 pixels apart, fine enough for a limit of one pixel.
            for (int k = 0; k <= 1000; ++k) {
                const double t = k / 1000.0, u = 1 - t;
                // The cubic's four weights applied to the control points, then scaled to the
                // height of 100 and moved to the text point. At t = 0.5 the weights are 1/8, 3/8,
                // 3/8 and 1/8, which gives (0.9, 0.5) and so (190, 150).
                const giPoint3 p(
                    (bowl[0].vector() * (u * u * u) + bowl[1].vector() * (3 * u * u * t) +
                     bowl[2].vector() * (3 * u * t * t) + bowl[3].vector() * (t * t * t)) *
                        100 +
                    giVector3(100, 100, 0));
                nearest = std::min(nearest, std::hypot(p.x - end.x, p.y - end.y));
            }
            EXPECT_LT(nearest, 1.0) << end;
        }
    }
    driver.set_text_font(nullptr);
}

/// A driver that draws bitmaps, and notes each one with the pixel height and turn it was asked
/// for.
class BitmapDriver : public CharacterDriver {
public:
    // The flag announces that this driver can render bitmaps; bitmap and raster_position below
    // then receive them.
    explicit BitmapDriver(qvWindow* window) : CharacterDriver(window) {
        the_has_bitmap_rendering_flag = 1;
    }

    using qvDriver::draw_quality;
    using qvDriver::the_max_bitmap_height;
    using qvDriver::the_max_bitmap_height_pixels;

    // What one bitmap call asked for, with the position that was current at the time. The bitmap's
    // data is not kept, so tests can check size, origin and place but not the pixels.
    struct Bitmap {
        giPoint3 at;
        int width, rows;
        double x_origin, y_origin;
        int code, height, turn;
    };

    // Stores the position in device coordinates, by the mapping in force at the call. It has to
    // come before the bitmap call it belongs to, which takes whatever position was stored last.
    void raster_position(const giPoint3& point) override { the_at = get_model2dc() * point; }
    void bitmap(int width, int height, double x_origin, double y_origin, double, double,
                const char*, int code, int pixels, int turn) override {
        bitmaps.push_back({the_at, width, height, x_origin, y_origin, code, pixels, turn});
    }

    std::vector<Bitmap> bitmaps;

private:
    giPoint3 the_at;
};

TEST_F(SoftwareText, DrawsTheBitmapsThatGlyphsKeepForTheirPixelHeight) {
    const auto held = application_font(ring_font);
    qvTextFont& ring = *held;
    BitmapDriver bitmaps(window);
    bitmaps.window_size({0, 0, 399, 299});
    // Bitmaps need a model to NPC mapping that only scales, which a box in view gives.
    qvCamera camera;
    camera.window_size({0, 0, 399, 299});
    camera.view_bounding_box(giBox3(0, 0, -1, 399, 299, 1), qvBOUNDING_VIEW_BOX);
    bitmaps.camera(&camera);
    bitmaps.set_text_font(&ring);
    bitmaps.the_height = 30;
    bitmaps.the_expansion = 1;
    bitmaps.the_spacing = 0.1;
    bitmaps.the_path = qvPATH_RIGHT;
    // With no hatches, a letter drawn by its outline gives exactly the 8 sides of the two squares,
    // which the segment counts below rely on.
    bitmaps.the_number_hatches = 0;
    bitmaps.the_h_alignment = qvH_ALIGN_LEFT;
    bitmaps.the_v_alignment = qvV_ALIGN_BASE;
    bitmaps.char_upvector(qvCharUpVector(giVector2(0, 1)));
    bitmaps.draw_quality().text_rendering_style(qvTEXT_RENDERING_USE_BITMAPS);
    // The letter height in pixels, as the device maps the character height.
    const int ph = static_cast<int>(camera.transform(giVector3(30, 0, 0), qvVIEW, qvDC).length());
    // Eight pixels across fill one byte, so six rows take 6 bytes. Their values do not matter,
    // since BitmapDriver ignores the data.
    const char bits[6] = {1, 2, 3, 4, 5, 6};
    ring.character('O')->cache_bitmap(ph, 8, 6, 2, 5, bits, 6);

    // Clears both records before each drawing, so a test of one kind of output never sees
    // leftovers of an earlier call.
    const auto draw = [&](const giVector2& up) {
        bitmaps.segments.clear();
        bitmaps.bitmaps.clear();
        bitmaps.char_upvector(qvCharUpVector(up));
        bitmaps.text2d(qvText2D({100, 100}, "OO"));
    };
    draw({0, 1});
    // Both letters come as bitmaps and no stroke is drawn beside them. The check ends the test if
    // they are missing, as the code below reads both entries.
    ASSERT_EQ(bitmaps.bitmaps.size(), 2u);
    EXPECT_TRUE(bitmaps.segments.empty());
    // The horizontal origin kept as 2 reaches the driver as -2, while the vertical 5 arrives
    // unchanged.
    const BitmapDriver::Bitmap& first = bitmaps.bitmaps[0];
    EXPECT_EQ(std::tie(first.width, first.rows, first.x_origin, first.y_origin, first.code,
                       first.height, first.turn),
              std::make_tuple(8, 6, -2.0, 5.0, int('O'), ph, 0));
    // Each at its character's origin on the base line.
    const giPoint3 origin = bitmaps.get_model2dc() * giPoint3(100, 100, 0);
    EXPECT_NEAR(first.at.x, origin.x, 1e-9);
    EXPECT_NEAR(first.at.y, origin.y, 1e-9);
    // The ring is 1 wide and the spacing a tenth of the height.
    EXPECT_NEAR(bitmaps.bitmaps[1].at.x - first.at.x,
                (camera.world2dc() * giVector3(30 + 3, 0, 0)).x, 1e-9);

    // A turned string, a height above the limit, or picking draws the outlines instead.
    draw({-1, 0});
    EXPECT_TRUE(bitmaps.bitmaps.empty());
    // Two letters of 8 sides each: the whole string falls back to outlines.
    EXPECT_EQ(bitmaps.segments.size(), 16u);
    // One pixel below the letter height is enough to rule bitmaps out.
    bitmaps.the_max_bitmap_height_pixels = ph - 1;
    draw({0, 1});
    EXPECT_TRUE(bitmaps.bitmaps.empty());
    // The limit itself is allowed, as the annotation text below shows by drawing a bitmap at this
    // setting. Restoring it here leaves picking as the only reason for the missing bitmaps.
    bitmaps.the_max_bitmap_height_pixels = ph;
    bitmaps.picking = 1;
    draw({0, 1});
    EXPECT_TRUE(bitmaps.bitmaps.empty());
    bitmaps.picking = 0;
    // Annotation text of the same height takes them too, while its up vector lies along an axis.
    bitmaps.the_a_height = 30;
    bitmaps.the_a_height_units = qvA_CHAR_HEIGHT_UNITS_WORLD;
    bitmaps.the_a_path = qvPATH_RIGHT;
    bitmaps.the_a_h_alignment = qvH_ALIGN_LEFT;
    bitmaps.the_a_v_alignment = qvV_ALIGN_BASE;
    // (0.6, 0.8) has length 1 but lies along neither axis, so that text must come without bitmaps.
    for (const auto& [up, drawn] : {std::pair{giVector2(0, 1), 1u}, {giVector2(0.6, 0.8), 0u}}) {
        bitmaps.bitmaps.clear();
        bitmaps.the_a_upvector = up;
        bitmaps.annotation_text3d(qvAnnotationText({100, 100, 0}, "O"));
        EXPECT_EQ(bitmaps.bitmaps.size(), drawn) << up.x;
    }
    // A bitmap kept for another height is not taken.
    ring.character('O')->cache_bitmap(ph + 1, 8, 6, 2, 5, bits, 6);
    draw({0, 1});
    EXPECT_TRUE(bitmaps.bitmaps.empty());
    EXPECT_EQ(bitmaps.segments.size(), 16u);
    bitmaps.set_text_font(nullptr);
}

// Adds the annotation attributes, which are held apart from those of ordinary text: 20 pixels
// high, upright, and joined to the reference point by a leader when there is an offset. Expansion
// and spacing still come from SoftwareText.
class AnnotationText : public SoftwareText {
protected:
    AnnotationText() {
        driver.the_a_height = 20;
        driver.the_a_height_units = qvA_CHAR_HEIGHT_UNITS_PIXELS;
        driver.the_a_path = qvPATH_RIGHT;
        driver.the_a_h_alignment = qvH_ALIGN_NORMAL;
        driver.the_a_v_alignment = qvV_ALIGN_NORMAL;
        driver.the_a_upvector = giVector2(0, 1);
        driver.the_a_style = qvA_TEXT_CONNECTED;
    }

    /// The device height of what was drawn.
    double drawn_height() const {
        // With no segments the result is hugely negative, so a comparison with an expected height
        // fails instead of passing by chance.
        double low = 1e300, high = -1e300;
        for (const DrawnSegment& s : driver.segments) {
            low = std::min({low, s.from.y, s.to.y});
            high = std::max({high, s.from.y, s.to.y});
        }
        return high - low;
    }
};

TEST_F(AnnotationText, KeepsItsPixelHeightUnderZoomScaleAndMirror) {
    // The H of the built-in font runs from base line to cap line.
    const giXform3 scale(giXformScale, 3, 3, 3), mirror(giXformScale, -1, 1, 1);
    // The null pointer stands for leaving the modelling as it is. Its cast gives all three entries
    // the same type, which the braced list needs.
    for (const giXform3* modelling : {static_cast<const giXform3*>(nullptr), &scale, &mirror}) {
        for (const double zoom : {1.0, 0.25}) {
            qvCamera zoomed(utCOPY, camera);
            zoomed.zoom(1 / zoom);
            driver.camera(&zoomed);
            // The stack is pushed before the modelling is replaced and popped after drawing, so a
            // scale or mirror does not carry over into the next case.
            driver.push_modelling_stack();
            if (modelling)
                driver.set_modelling(*modelling, qvXFORM_REPLACE);
            driver.segments.clear();
            driver.annotation_text3d(qvAnnotationText({10, 10, 0}, "H"));
            driver.pop_modelling_stack();
            // The renderer's 300 rows span 299 pixels of the device box.
            EXPECT_NEAR(drawn_height(), 20 * 299.0 / 300, 1e-9) << zoom;
            // Mirrored text would put the right-hand stem's end first.
            const double first_x = driver.segments.front().from.x;
            for (const DrawnSegment& s : driver.segments)
                EXPECT_GE(std::min(s.from.x, s.to.x), first_x - 1e-9);
        }
    }
}

TEST_F(AnnotationText, StandsAtItsOffsetWithALeader) {
    // Twice as wide as it is high, so an x offset taken from the width instead of the height would
    // land elsewhere.
    camera.view_window({0, 0, 200, 100});
    driver.camera(&camera);
    driver.the_line_colour = gsColour(0, 1, 0);
    // The text and line colours differ so that the leader, drawn first in the line colour, can be
    // told from the strokes that follow.
    driver.text_colour(gsColour(1, 0, 0));
    driver.annotation_text3d(qvAnnotationText({50, 50, 0}, {0.5, 0, 0}, "H"));
    // x offsets scale with the window's height: 0.5 of 100, halved, is 25 view units.
    const giXform3& to_dc = camera.world2dc();
    const giPoint3 point = to_dc * giPoint3(50, 50, 0), text = to_dc * giPoint3(75, 50, 0);
    ASSERT_GT(driver.segments.size(), 1u);
    const DrawnSegment& leader = driver.segments.front();
    EXPECT_NEAR(leader.from.x, point.x, 1e-9);
    EXPECT_NEAR(leader.to.x, text.x, 1e-9);
    EXPECT_NEAR(leader.to.y, text.y, 1e-9);
    EXPECT_TRUE(equal(leader.colour, gsColour(0, 1, 0), 1e-12));
    EXPECT_TRUE(equal(driver.segments.back().colour, gsColour(1, 0, 0), 1e-12));

    // If the text alone takes n strokes, the connected style gives n + 1 with an offset, as n + 1
    // - 0 states, and the unconnected style gives n, as n + 1 - 1 states.
    for (const auto& [style, text_only] :
         {std::pair{qvA_TEXT_NOT_CONNECTED, 1}, {qvA_TEXT_CONNECTED, 0}}) {
        driver.the_a_style = style;
        driver.segments.clear();
        driver.annotation_text3d(qvAnnotationText({50, 50, 0}, {0.5, 0, 0}, "H"));
        const std::size_t with_offset = driver.segments.size();
        driver.segments.clear();
        driver.annotation_text3d(qvAnnotationText({50, 50, 0}, {1e-6, 0, 0}, "H"));
        // An offset of 1e-6 counts as none, and draws no leader.
        EXPECT_EQ(driver.segments.size() + 1 - text_only, with_offset);
    }
}

TEST_F(AnnotationText, TurnsByItsUpVector) {
    driver.the_a_h_alignment = qvH_ALIGN_LEFT;
    driver.the_a_v_alignment = qvV_ALIGN_BASE;
    driver.annotation_text3d(qvAnnotationText({200, 150, 0}, "L"));
    const std::vector<DrawnSegment> upright = driver.segments;
    driver.segments.clear();
    driver.the_a_upvector = giVector2(-1, 0);
    driver.annotation_text3d(qvAnnotationText({200, 150, 0}, "L"));
    // A quarter turn counter-clockwise about the point: (x, y) becomes (-y, x).
    std::vector<DrawnSegment> turned;
    // The sum takes the text point to be at (200, 150) in device coordinates as well: an end at
    // (210, 150) becomes (200, 160). Only the two ends are filled in, and the remaining fields
    // keep empty values.
    for (const DrawnSegment& s : upright) {
        turned.push_back({{200 - (s.from.y - 150), 150 + (s.from.x - 200), 0},
                          {200 - (s.to.y - 150), 150 + (s.to.x - 200), 0},
                          {},
                          {},
                          0});
    }
    expect_segments(driver.segments, turned, 1e-9, "turned");
}

TEST_F(AnnotationText, DrawsTaggedTextAsItsJoinedPiecesInTheOneFont) {
    driver.annotation_text3d(qvAnnotationText({50, 50, 0}, "Hi!"));
    const std::vector<DrawnSegment> plain = driver.segments;
    driver.segments.clear();
    // The tags themselves must leave no strokes, and the second piece must continue exactly where
    // the first ends. The tolerance of 0 asks for the same coordinates as for the untagged string.
    driver.annotation_text3d(qvAnnotationText({50, 50, 0}, "<tag=bold>Hi<tag=other>!"));
    expect_segments(driver.segments, plain, 0, "tagged");
}

TEST_F(AnnotationText, DrawsNothingWithoutAHeight) {
    // The three cases are a zero height, a negative one and a unit outside the named values, for
    // which height_in_world gives 0. The text has an offset and a connected style, so the test
    // also shows that no leader is left standing alone.
    for (const auto& [height, units] : {std::pair{0.0, qvA_CHAR_HEIGHT_UNITS_PIXELS},
                                        {-5.0, qvA_CHAR_HEIGHT_UNITS_WORLD},
                                        {5.0, static_cast<qvACharHeightUnits>(4)}}) {
        driver.the_a_height = height;
        driver.the_a_height_units = units;
        driver.annotation_text3d(qvAnnotationText({50, 50, 0}, {0.5, 0, 0}, "H"));
        EXPECT_TRUE(driver.segments.empty()) << height;
    }
    driver.the_a_height = 20;
    driver.the_expansion = 0;
    driver.annotation_text3d(qvAnnotationText({50, 50, 0}, "H"));
    EXPECT_TRUE(driver.segments.empty());
}

/// A font of one glyph, 'O': a circle of diameter 1 standing on the base line, as four cubic
/// quarters.
qvFontStatus circle_font(char*, char*, double&, double&, double&, double&, double&,
                         double& max_width, int& proportional, int&, qvFontBaseCharList& glyphs) {
    max_width = 1;
    proportional = 1;
    auto* circle = new qvCharacter(1);
    // The control points of a quarter circle lie 0.5523 of the radius along its end tangents.
    const double r = 0.5, k = 0.5523 * r;
    const giPoint3 ends[] = {{1, 0.5, 0}, {0.5, 1, 0}, {0, 0.5, 0}, {0.5, 0, 0}};
    const giVector3 tangents[] = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    for (int q = 0; q < 4; ++q) {
        // The index wraps, so the fourth quarter ends at the first point and closes the circle.
        // For the first quarter k is 0.27615, and the control points are (1, 0.77615) and
        // (0.77615, 1).
        const giPoint3 a = ends[q], b = ends[(q + 1) % 4];
        const csBezCurve3 quarter{a, a + tangents[q] * k, b - tangents[(q + 1) % 4] * k, b};
        circle->add_segment(&quarter);
    }
    glyphs.add(new qvFontBaseChar('O', circle, 0, 1));
    return qvFONT_OK;
}

TEST_F(AnnotationText, FollowsItsCurvesToTheTextTolerance) {
    const auto held = application_font(circle_font);
    qvTextFont& circle = *held;
    driver.set_text_font(&circle);
    // A tenth of the viewport high: 29.9 pixels, drawn within 0.1 mm, 0.4 pixels.
    driver.the_pixels_per_mm = 4;
    driver.text_curve_approx(qvTextCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.1));
    driver.the_a_height = 0.1;
    driver.the_a_height_units = qvA_CHAR_HEIGHT_UNITS_NPC;
    // Hatches would lie inside the circle and spoil the distance check below, which expects every
    // stroke near the radius.
    driver.the_number_hatches = 0;
    driver.annotation_text3d(qvAnnotationText({200, 150, 0}, "O"));
    // Eight even chords would stray about 1.1 pixels from a circle of this radius, well over the
    // 0.4 allowed, so more are needed.
    ASSERT_GT(driver.segments.size(), 8u);

    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    for (const DrawnSegment& s : driver.segments)
        for (int axis : {0, 1}) {
            low[axis] = std::min({low[axis], s.from[axis], s.to[axis]});
            high[axis] = std::max({high[axis], s.from[axis], s.to[axis]});
        }
    // The centre comes from the drawn extremes, so the check does not depend on how the alignment
    // places the glyph. It works because the four quarters meet at the outermost points, which
    // remain ends of segments.
    const double cx = (low[0] + high[0]) / 2, cy = (low[1] + high[1]) / 2;
    const double radius = 29.9 / 2;
    EXPECT_NEAR(high[1] - low[1], 2 * radius, 0.05);
    // Samples each chord at its ends, quarters and middle. The middle is where a chord lies
    // furthest from its arc, so the worst value catches the full deviation.
    double worst = 0;
    for (const DrawnSegment& s : driver.segments)
        for (double t = 0; t <= 1; t += 0.25)
            worst = std::max(worst, std::abs(std::hypot(std::lerp(s.from.x, s.to.x, t) - cx,
                                                        std::lerp(s.from.y, s.to.y, t) - cy) -
                                             radius));
    EXPECT_LE(worst, 0.4);
    driver.set_text_font(nullptr);
}

// Uses the base fixture directly, as only the conversion of heights is tested and nothing is
// drawn.
TEST_F(CharacterTest, TakesHeightsIntoWorldUnits) {
    camera.window_size({0, 0, 399, 399});
    camera.view_port({0, 0, 1, 0.5});
    camera.view_window({0, 0, 200, 200});
    driver.camera(&camera);
    // The viewport is 0.5 high and shows 200 world units, so 0.05 is a tenth of it, or 20 units.
    EXPECT_NEAR(driver.height_in_world(0.05, qvA_CHAR_HEIGHT_UNITS_NPC), 20, 1e-9);
    EXPECT_EQ(driver.height_in_world(7.5, qvA_CHAR_HEIGHT_UNITS_WORLD), 7.5);
    // A unit outside the named values gives a height of 0, on which the annotation text draws
    // nothing.
    EXPECT_EQ(driver.height_in_world(7.5, static_cast<qvACharHeightUnits>(4)), 0);

    camera.view_port({0, 0, 1, 1});
    camera.view_window({0, 0, 100, 100});
    driver.camera(&camera);
    driver.the_pixels_per_mm = 4;
    // 400 rows over 100 world units make 4 pixels a unit. Then 10 mm at 4 pixels each are 40
    // pixels, and both calls below come to 10 units.
    driver.npy_ren = 400;
    EXPECT_NEAR(driver.height_in_world(10, qvA_CHAR_HEIGHT_UNITS_MM), 10, 1e-9);
    EXPECT_NEAR(driver.height_in_world(40, qvA_CHAR_HEIGHT_UNITS_PIXELS), 10, 1e-9);
    // Without any rows a pixel has no size in world units, and the result is 0 instead of a
    // division by zero.
    driver.npy_ren = 0;
    EXPECT_EQ(driver.height_in_world(40, qvA_CHAR_HEIGHT_UNITS_PIXELS), 0);
}

} // namespace
