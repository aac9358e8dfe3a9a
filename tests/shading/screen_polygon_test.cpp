/*
 * Checks a screen polygon whose vertices are arrays of numbers indexed by field, and whose bit
 * mask tells which fields are in use. Setting a field and setting its mask bit are separate steps,
 * and printing a polygon goes by the mask.
 */
#include <qvs/shading/screen_polygon.h>

#include "support/printed.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

TEST(ScreenPolygon, StartsVerticesWithUnitWeights) {
    const gsSPolygonVertex vertex(1);
    for (int field = 0; field < gsSPolygonVertex::field_count; ++field) {
        // These two are the last values of the screen space and texture groups, as the printed
        // vertex below shows.
        const bool weight = field == qvSPOLYGON_MASK_SW || field == qvSPOLYGON_MASK_Q;
        EXPECT_EQ(vertex[field], weight ? 1.0 : 0.0) << field;
    }
    const gsSPolygon polygon(3, 1);
    EXPECT_EQ(polygon.count(), 3);
    EXPECT_EQ(polygon.mask(), 0);
    EXPECT_EQ(polygon.vertex(2)[qvSPOLYGON_MASK_Q], 1.0);
}

TEST(ScreenPolygon, MasksFieldsByTheirNumberModulo32) {
    EXPECT_EQ(gsSPolygon::imask(qvSPOLYGON_MASK_NZ), 32768);
    EXPECT_EQ(gsSPolygon::imask(qvSPOLYGON_MASK_SX), 1);
    // Field 32 wraps round to bit 0. Shifting a 32-bit value by 32 places would be undefined in
    // C++.
    EXPECT_EQ(gsSPolygon::imask(static_cast<qvSPolygonMask>(32)), 1);
}

TEST(ScreenPolygon, CopiesTheVerticesInUse) {
    gsSPolygon polygon(2, 1);
    polygon.mask(gsSPolygon::imask(qvSPOLYGON_MASK_R));
    polygon.vertex(1)[qvSPOLYGON_MASK_R] = 0.25;
    const gsSPolygon copy(polygon);
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.mask(), polygon.mask());
    EXPECT_EQ(copy.vertex(1)[qvSPOLYGON_MASK_R], 0.25);
}

TEST(ScreenPolygon, PrintsOnlyTheMaskedFields) {
    gsSPolygon polygon(2, 1);
    polygon.mask(gsSPolygon::imask(qvSPOLYGON_MASK_NZ));
    polygon.vertex(0)[qvSPOLYGON_MASK_NZ] = -1;
    // Vertex 1 was never written, but the mask belongs to the whole polygon, so its starting value
    // 0 is printed too.
    EXPECT_EQ(printed(polygon), "gsSPolygon\ntotal of 2 vertices\ninterpolation mask is \n"
                                "mask qvSPOLYGON_MASK_NZ set\n"
                                "vertex 0 {\n  mask qvSPOLYGON_MASK_NZ has value -1\n}\n"
                                "vertex 1 {\n  mask qvSPOLYGON_MASK_NZ has value 0\n}\n}\n");
}

TEST(ScreenPolygon, PrintsAVertexInItsGroups) {
    gsSPolygonVertex vertex(1);
    vertex[qvSPOLYGON_MASK_SX] = 2;
    // Values in a group run together without separators: 2, 0, 0, 1 gives 2001. The groups hold 4
    // + 3 + 3 + 3 + 3 = 16 fields.
    EXPECT_EQ(printed(vertex), "gsSPolygonVertex\nscreen space is <2001>\nworld space is <000>\n"
                               "texture position is <001>\nrgb colour is <000>\n"
                               "world space normal is <000>\n}");
    EXPECT_THAT(printed_tersely(vertex), HasSubstr("\n<2001>\n<000>\n"));
}

TEST(ScreenPolygon, NamesTheFieldsAndNothingElse) {
    EXPECT_EQ(printed(qvSPOLYGON_MASK_SW), "qvSPOLYGON_MASK_SW");
    // Fields are numbered 0 to 15, so 16 is the first number without a name.
    EXPECT_EQ(printed(static_cast<qvSPolygonMask>(16)), "ERROR : qvSPolygonMask unknown");
    EXPECT_EQ(printed(static_cast<qvSPolygonMask>(-1)), "ERROR : qvSPolygonMask unknown");
}

} // namespace
