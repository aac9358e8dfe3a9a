/*
 * Checks which approximation a driver uses for pixels once a colour approximation has been set.
 * True colour and indexed approximations serve for pixels themselves, while a colour space created
 * to dither gets a separate dither object that the driver keeps beside it. The approximations are
 * reference counted, so the tests pass in new objects and do not delete them.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/shading/colour_space_dither.h>
#include <qvs/shading/hp_colour_approximation.h>

namespace {

class ColourApproximation : public OpenLibrary {
protected:
    HeldWindow window;
    ProbeDriver driver{window};
};

TEST_F(ColourApproximation, WritesTrueColourPixelsAsTheyAre) {
    EXPECT_EQ(driver(qvCAN_DITHER), 0);
    auto* rgb = new qvRGBColourApproximation;
    driver.set_colour_approximation(rgb);
    EXPECT_EQ(driver.encoding_of_pixels(), 0);
    EXPECT_EQ(driver.pixel_dithering(), 0);
    EXPECT_EQ(&driver.pixel_colour_approximation(), rgb);
    EXPECT_EQ(&driver.colour_approximation(), rgb);
    // The driver counts twice, in line with the same object answering both getters above.
    EXPECT_EQ(rgb->reference_count(), 2);
    EXPECT_EQ(driver(qvCAN_DITHER), 1);
}

TEST_F(ColourApproximation, DithersAColourSpaceThatAsksForIt) {
    auto* space = new qvColourSpaceApproximation(7, 7, 3, 0, 1);
    // The test's own reference keeps the object alive while the driver is given the same pointer a
    // second time; it is returned at the end.
    space->reference();
    driver.set_colour_approximation(space);
    EXPECT_EQ(driver(qvCAN_DITHER), 0);
    EXPECT_EQ(driver.pixel_dithering(), 1);
    const qvColourApproximation* dither = &driver.pixel_colour_approximation();
    EXPECT_NE(dither, space);
    EXPECT_NE(qvColourSpaceDither::ut_dynamic_cast(dither), nullptr);
    driver.set_colour_approximation(space);
    // Setting the same space again keeps the existing dither object.
    EXPECT_EQ(&driver.pixel_colour_approximation(), dither);
    space->unreference();
}

TEST_F(ColourApproximation, KeepsNoHPDitherForAPlainColourSpace) {
    auto* hp = new qvHPColourSpaceApproximation(7, 7, 3, 0, 1);
    driver.set_colour_approximation(hp);
    const auto* hp_dither =
        qvColourSpaceDither::ut_dynamic_cast(&driver.pixel_colour_approximation());
    ASSERT_NE(hp_dither, nullptr);
    // Read before the next approximation is set, because the pointer belongs to the driver's
    // present dither and may not outlast it.
    EXPECT_EQ(hp_dither->dither_type(), qvHP_COLOUR_SPACE_DITHER);
    driver.set_colour_approximation(new qvColourSpaceApproximation(7, 7, 3, 0, 1));
    const auto* plain = qvColourSpaceDither::ut_dynamic_cast(&driver.pixel_colour_approximation());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->dither_type(), qvCOLOUR_SPACE_DITHER);
}

TEST_F(ColourApproximation, ReportsAnIndexedApproximation) {
    auto* indexed = new qvIndexedColourApproximation(16);
    driver.set_colour_approximation(indexed);
    // The braces make a list holding the one error 1940. The approximation is installed despite
    // that error.
    EXPECT_EQ(errors.take(), std::vector{1940});
    EXPECT_EQ(&driver.pixel_colour_approximation(), indexed);
    EXPECT_EQ(driver.encoding_of_pixels(), 1);
}

} // namespace
