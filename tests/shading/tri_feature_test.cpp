#include <qvs/shading/tri_feature.h>

#include "support/printed.h"

#include <gmock/gmock.h>

namespace {

TEST(ThicknessArr, WidensItsRangeUntilTheRangeIsMadeInvalid) {
    gsThicknessArr thicknesses;
    thicknesses.set(0, 1.0);
    thicknesses.set(5, 3.0);
    thicknesses.set(7, gsThicknessArr::unset);
    EXPECT_EQ(thicknesses.size(), 8);
    EXPECT_EQ(thicknesses.range(), mlRange(1.0, 3.0));

    thicknesses.set(0, 2.0);
    EXPECT_EQ(thicknesses.range(), mlRange(1.0, 3.0)) << "the range only grows";
    thicknesses.set_range(mlRange());
    thicknesses.set(1, 9.0);
    EXPECT_TRUE(thicknesses.range().invalid());
    thicknesses.compute_range();
    EXPECT_EQ(thicknesses.range().max, 9.0);
    EXPECT_EQ(thicknesses.range().min, 0.0) << "nodes never set hold 0";
}

TEST(TriFeatures, ReadTheArrayOfTheBlockTheyAreBoundTo) {
    giTriBlock block;
    block.add_node({1, 2, 3}, {0, 0, 1});
    block.check_out<giNodeTU>() = {{0.5, 0.25}};

    qvTriFeatureXYZ positions;
    qvTriFeatureNorm normals;
    qvTriFeatureTU parameters;
    qvTriFeatureCurv curvatures;
    ASSERT_TRUE(positions.checkout_feature(block));
    ASSERT_TRUE(normals.checkout_feature(block));
    ASSERT_TRUE(parameters.checkout_feature(block));
    EXPECT_FALSE(curvatures.checkout_feature(block));
    EXPECT_EQ(positions.point(0), giPoint3(1, 2, 3));
    EXPECT_EQ(normals.vector(0).z, 1);
    EXPECT_EQ(parameters.point(0), giPoint2(0.5, 0.25));
    EXPECT_EQ(printed(qvTriFeatureThickness()), "qvTriFeatureThickness {}\n");
    EXPECT_EQ(printed(qvTriFeatureThickness().type()), "unknown qvTriFeatureType type");
}

} // namespace
