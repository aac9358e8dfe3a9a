/*
 * Checks the defaults of a qvComplexBackground, its hold on images and callback, and the equality
 * of transparent backgrounds. The first two tests run with the library open, because closing and
 * reopening it resets the defaults that new backgrounds start from. The last needs no fixture, as
 * it works on plain records.
 */
#include "support/open_library.h"

#include <qvs/shading/complex_background.h>
#include <qvs/texture/transparent_background.h>

#include <gtest/gtest.h>

namespace {

class ComplexBackground : public OpenLibrary {};

// The user pointer given at registration comes back here as the counter; the view is ignored, so a
// null one will do.
void count_call(qvView*, void* calls) {
    ++*static_cast<int*>(calls);
}

TEST_F(ComplexBackground, EachOpeningOfTheLibraryStartsFromBlackOverBlue) {
    const qvComplexBackground fresh;
    EXPECT_EQ(fresh.graduated_background(), 0);
    EXPECT_TRUE(fresh.top_colour().equal(gsColour(0, 0, 0), 1e-12));
    EXPECT_TRUE(fresh.bottom_colour().equal(gsColour(0.2, 0.4, 0.8), 1e-12));
    EXPECT_EQ(fresh.background_image(), nullptr);
    EXPECT_EQ(fresh.logo_image(), nullptr);
    EXPECT_EQ(fresh.do_callback(), 0);

    qvComplexBackground::default_top_colour(gsColour(1, 0, 0));
    qvComplexBackground::default_graduated_background(1);
    EXPECT_TRUE(qvComplexBackground().top_colour().equal(gsColour(1, 0, 0), 1e-12));
    // The defaults changed above outlive single backgrounds but not the library: reopening it
    // brings back black and 0.
    qvSclose();
    qvSopen();
    const qvComplexBackground reopened;
    EXPECT_TRUE(reopened.top_colour().equal(gsColour(0, 0, 0), 1e-12));
    EXPECT_EQ(reopened.graduated_background(), 0);
}

TEST_F(ComplexBackground, HoldsItsImagesOnceAndLetsThemGoOnInitialiseButKeepsItsCallback) {
    qvHandle<qvVellImage> picture(new qvVellImage("picture", 4, 4));
    qvHandle<qvVellImage> logo(new qvVellImage("logo", 2, 2));
    qvComplexBackground background;
    background.background_image(picture.get());
    // Setting the same picture again must not count it twice: one reference is the handle's and
    // one the background's.
    background.background_image(picture.get());
    background.logo_image(logo.get());
    EXPECT_EQ(picture->reference_count(), 2);
    EXPECT_EQ(logo->reference_count(), 2);

    int calls = 0;
    background.register_callback(count_call, &calls);
    background.image_fit(qvBackImageFit(3));
    background.initialise();
    EXPECT_EQ(picture->reference_count(), 1);
    EXPECT_EQ(logo->reference_count(), 1);
    EXPECT_EQ(background.background_image(), nullptr);
    EXPECT_EQ(background.image_fit(), 0);
    EXPECT_EQ(background.do_callback(), 1);
    background.execute_callback(nullptr);
    EXPECT_EQ(calls, 1);
    background.register_callback(nullptr, nullptr);
    EXPECT_EQ(background.do_callback(), 0);
}

TEST(TransparentBackground, ComparesColoursAsEightBitValuesOnlyWhenBothAreTransparent) {
    const auto record = [](int transparent, const gsColour& colour) {
        gsTransparentBackground made;
        made.transparent(transparent);
        made.colour(colour);
        return made;
    };
    struct Case {
        gsTransparentBackground a, b;
        int equal;
    };
    // On a scale of 255, 0.5 and 0.501 come to 127.5 and 127.755, the same eight-bit value, while
    // 0.51 comes to 130.05. Two backgrounds that are not transparent are equal whatever their
    // colours.
    const Case cases[] = {
        {record(1, {0.5, 0, 0}), record(1, {0.501, 0, 0}), 1},
        {record(1, {0.5, 0, 0}), record(1, {0.51, 0, 0}), 0},
        {record(1, {0.5, 0, 0}), record(0, {0.5, 0, 0}), 0},
        {record(0, {0.5, 0, 0}), record(0, {0, 1, 0}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.equal(c.b), c.equal);
        EXPECT_EQ(c.b.equal(c.a), c.equal);
    }
    gsTransparentBackground alpha;
    alpha.transparency_type(qvTRANSPARENT_ALPHA);
    EXPECT_EQ(alpha.transparent(), 0);
    EXPECT_EQ(alpha.equal(record(1, {0, 0, 0})), 0);
    // A nonzero value other than 1 also selects transparency by colour, replacing the alpha type
    // set before.
    alpha.transparent(5);
    EXPECT_EQ(alpha.transparency_type(), qvTRANSPARENT_COLOUR);
}

} // namespace
