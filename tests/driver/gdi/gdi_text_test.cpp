/*
 * Checks how the driver turns text attributes into a device font request, keeps the fonts it has
 * made, and places characters in the picture. Most tests set one attribute on the driver and read
 * back the font request or the state of the device context, with no need to draw. The others draw
 * inside a frame and measure the pixels that are no longer white, so the picture has to be white
 * beforehand. Counts of live GDI objects show that fonts are released.
 */
#include "driver/gdi/gdi_scene.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class GDIText : public GDIScene {
protected:
    // White is what inked() takes for blank paper, so without this fill untouched pixels could
    // count as ink.
    GDIText() { dc().fill_rect({0, 0, width, height}, gd_rgb(255, 255, 255)); }

    /// The text attributes that a renderer would give before the first text.
    void plain_text_attributes() {
        driver->set_text_font(face.get());
        driver->text_colour(gsColour(0, 0, 0));
        driver->text_path(qvTextPath(qvPATH_RIGHT));
        driver->char_upvector(qvCharUpVector(giVector2(0, 1)));
        driver->char_spacing(qvCharSpacing(0.0));
        driver->char_expansion(qvCharExpansion(1.0));
    }

    /// The box of the inked pixels, in the pipeline's device coordinates, y up.
    giBox2 inked_box() {
        // A picture without ink leaves the box as constructed, which callers detect with invalid()
        // before they compare its sides.
        giBox2 box;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (inked(x, y))
                    box.merge(giPoint2(x, y));
        return box;
    }

    // The handle keeps the face for the length of a test, as the driver is passed a bare pointer.
    qvHandle<qvTextFont> face{new qvTextFont(qvFONT_TRUETYPE, "DejaVu Sans", nullptr, 0, 0, 0)};
};

TEST_F(GDIText, AsksForTheEscapementOfTheUpVector) {
    const struct {
        giVector2 up;
        // Tenths of a degree, counter-clockwise: an up vector of (-1, 1) leans an eighth of a turn
        // to the left, hence 450.
        int escapement;
    } cases[] = {{{0, 1}, 0}, {{-1, 0}, 900}, {{1, 0}, -900}, {{-1, 1}, 450}, {{0, -1}, 1800}};
    for (const auto& c : cases) {
        driver->char_upvector(qvCharUpVector(c.up));
        // Upside down is a half turn either way.
        EXPECT_EQ(std::abs(driver->font_request().escapement()), std::abs(c.escapement))
            << c.up.x << ", " << c.up.y;
        EXPECT_TRUE(c.escapement == 1800 || driver->font_request().escapement() == c.escapement);
    }
}

TEST_F(GDIText, AsksForTheOrientationOfThePathAlone) {
    // A turned up vector makes the escapement 900, not zero, so a path that disturbed it would
    // show; a rightward path still has orientation 0, so the turn is not added in.
    driver->char_upvector(qvCharUpVector(giVector2(-1, 0)));
    const int height_before = driver->font_request().height();
    const struct {
        qvTextPathType path;
        int orientation;
    } cases[] = {{qvPATH_UP, 900}, {qvPATH_LEFT, 1800}, {qvPATH_DOWN, 2700}, {qvPATH_RIGHT, 0}};
    for (const auto& c : cases) {
        driver->text_path(qvTextPath(c.path));
        EXPECT_EQ(driver->font_request().orientation(), c.orientation);
        EXPECT_EQ(driver->font_request().escapement(), 900);
        EXPECT_EQ(driver->font_request().height(), height_before);
    }
}

TEST_F(GDIText, AsksForTheHeightInDeviceUnits) {
    // Two pixels a world unit across the picture.
    renderer->camera(0)->view_bounding_box(giBox3(0, 0, -1, width / 2.0, height / 2.0, 1),
                                           qvBOUNDING_VIEW_BOX);
    // The camera reaches the driver in the frame, so the height is set there: 10 units at two
    // pixels each ask for about 20.
    frame([&] { driver->char_height(qvCharHeight(10.0)); });
    EXPECT_NEAR(driver->font_request().height(), 20, 1);
}

TEST_F(GDIText, KeepsTheFacesNameWithinItsFieldAndAcrossANullFont) {
    driver->set_text_font(face.get());
    EXPECT_STREQ(driver->font_request().facename(), "DejaVu Sans");
    driver->set_text_font(nullptr);
    EXPECT_STREQ(driver->font_request().facename(), "DejaVu Sans");

    // The field holds 31 characters, so this name is cut to "A face name of more than thirty".
    gsTTProps props("A face name of more than thirty-one characters", 12, 0, 0);
    EXPECT_EQ(std::string(props.facename()),
              std::string("A face name of more than thirty-one").substr(0, 31));
    // A null name leaves the cut one in place, and comparison then heeds case: the last name
    // differs within the field just in its first letter.
    props.facename(nullptr);
    EXPECT_EQ(std::string(props.facename()).size(), 31u);
    EXPECT_TRUE(props.equal(gsTTProps(props.facename(), 12, 0, 0)));
    EXPECT_FALSE(
        props.equal(gsTTProps("a face name of more than thirty-one characters", 12, 0, 0)));
}

TEST_F(GDIText, SetsTheDeviceAlignmentAndColour) {
    const struct {
        qvHorizontalAlignmentType horizontal;
        qvVerticalAlignmentType vertical;
        int flags;
    } cases[] = {
        {qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL, gdALIGN_LEFT | gdALIGN_BASELINE},
        {qvH_ALIGN_CENTRE, qvV_ALIGN_HALF, gdALIGN_CENTRE | gdALIGN_BASELINE},
        {qvH_ALIGN_RIGHT, qvV_ALIGN_CAP, gdALIGN_RIGHT | gdALIGN_TOP},
        {qvH_ALIGN_LEFT, qvV_ALIGN_BOTTOM, gdALIGN_LEFT | gdALIGN_BOTTOM},
    };
    // Half height shares the baseline flag with normal alignment, so the device's flags do not
    // tell the two apart.
    for (const auto& c : cases) {
        driver->text_alignment(qvTextAlignment(c.horizontal, c.vertical));
        EXPECT_EQ(dc().text_align(), c.flags);
    }
    driver->text_colour(gsColour(1.0, 0.5, 0.0));
    EXPECT_EQ(dc().text_colour(), gd_rgb(255, 128, 0));
}

TEST_F(GDIText, KeepsTheTenFontsUsedLast) {
    // Taken before any font is asked for, so that the growth in the count is the number of fonts
    // held.
    const int live = gdObject::live();
    // One pixel a world unit.
    frame([] {});
    driver->camera(renderer->camera(0));
    const auto ask = [&](double height) {
        driver->char_height(qvCharHeight(height));
        EXPECT_NE(driver->change_font(), nullptr);
        return driver->font_request().height();
    };
    // The cache lists its fonts in order of creation, newest first; finding one again does not
    // move it.
    const auto cached = [&] {
        std::vector<int> heights;
        for (const gsFontDet& entry : driver->font_cache())
            heights.push_back(entry.properties().height());
        return heights;
    };
    std::vector<int> asked;
    // Eleven heights, 10 to 20, are one more than the cache holds, so the last request pushes out
    // the font for 10.
    for (int i = 0; i < 11; ++i) {
        asked.push_back(ask(10.0 + i));
        EXPECT_EQ(driver->last_created_font().height(), asked.back());
    }
    // Newest first, the eleventh in place of the first.
    EXPECT_EQ(cached(), std::vector<int>(asked.rbegin(), asked.rend() - 1));
    EXPECT_EQ(gdObject::live(), live + 10);

    // The second is found without making a font; used now, it outlasts the third when a new
    // request needs room.
    ask(11.0);
    // Still the font for 20, so the request for 11 was met from the cache.
    EXPECT_EQ(driver->last_created_font().height(), asked[10]);
    EXPECT_EQ(gdObject::live(), live + 10);
    const int newest = ask(30.0);
    // The font for 12 is now the one unused for longest and makes way. That leaves 30, then 20
    // down to 13, then 11, which was spared for its recent use but keeps its old place at the end.
    std::vector<int> expected{newest};
    expected.insert(expected.end(), asked.rbegin(), asked.rend() - 3);
    expected.push_back(asked[1]);
    EXPECT_EQ(cached(), expected);
    EXPECT_EQ(gdObject::live(), live + 10);
}

/// Text in the face, drawn by the device or as outlines, at each alignment.
class GDITextAligned : public GDIText,
                       public testing::WithParamInterface<
                           std::pair<qvHorizontalAlignmentType, qvVerticalAlignmentType>> {
protected:
    giBox2 drawn(qvTextRenderingStyle style) {
        // Each call starts from white paper, as one test draws twice and the first picture would
        // otherwise widen the second box.
        dc().fill_rect({0, 0, width, height}, gd_rgb(255, 255, 255));
        qvDrawQuality quality;
        quality.text_rendering_style(style);
        frame([&] {
            driver->draw_quality(&quality);
            plain_text_attributes();
            driver->char_height(qvCharHeight(24.0));
            driver->text_alignment(qvTextAlignment(GetParam().first, GetParam().second));
            const int alignment = dc().text_align();
            driver->text2d(qvText2D(giPoint2(100, 75), "HEH"));
            // Device characters are drawn from their origins, and the alignment comes back.
            EXPECT_EQ(dc().text_align(), alignment);
        });
        return inked_box();
    }
};

TEST_P(GDITextAligned, PutsDeviceCharactersWhereTheOutlinesAre) {
    const int live = gdObject::live();
    const giBox2 outline = drawn(qvTEXT_RENDERING_USE_OUTLINES);
    // Drawn second, so the ink counted below is that of the device characters; the bound of 144
    // pixels is three letters, 24 high, with two pixels of ink a row.
    const giBox2 device = drawn(qvTEXT_RENDERING_USE_BITMAPS);
    ASSERT_FALSE(outline.invalid());
    ASSERT_FALSE(device.invalid());
    // Filled, the characters cover the space between their outlines.
    EXPECT_GT(inked_count(), 2 * 3 * 24);
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(device.min[axis], outline.min[axis], 2) << axis;
        EXPECT_NEAR(device.max[axis], outline.max[axis], 2) << axis;
    }
    // Fonts made while drawing must be gone once the frames have ended, or the count would have
    // grown.
    EXPECT_EQ(gdObject::live(), live);
}

// The pair with half height matters most: its flag is the baseline's, so the flags alone could not
// put the characters at the outlines' height.
INSTANTIATE_TEST_SUITE_P(Alignments, GDITextAligned,
                         testing::Values(std::pair{qvH_ALIGN_LEFT, qvV_ALIGN_BASE},
                                         std::pair{qvH_ALIGN_CENTRE, qvV_ALIGN_HALF},
                                         std::pair{qvH_ALIGN_RIGHT, qvV_ALIGN_TOP},
                                         std::pair{qvH_ALIGN_CENTRE, qvV_ALIGN_BOTTOM}));

TEST_F(GDIText, DrawsACharacterTurnedByTheUpVectorWhenGivenNoRotation) {
    frame([&] {
        plain_text_attributes();
        driver->char_upvector(qvCharUpVector(giVector2(-1, 0)));
        driver->raster_position(giPoint3(100, 75, 0));
        // An underscore is wide and flat, so with a null rotation it stands tall and narrow only
        // if the up vector's quarter turn is applied.
        driver->bitmap(0, 0, 0, 0, 0, 0, nullptr, '_', 40, 0);
    });
    const giBox2 box = inked_box();
    ASSERT_FALSE(box.invalid());
    EXPECT_GT(box.height(), 3 * box.width());
}

} // namespace
