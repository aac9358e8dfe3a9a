/*
 * Checks the per-node thickness array and the feature objects that read one kind of node array
 * from a triangle block. A feature starts unbound, is bound by checkout_feature and then reads
 * values by node index. The thickness tests follow how the stored range moves with each set and
 * when it has to be computed afresh. The feature tests compare each reading with the block's own
 * array.
 */
#include <qvs/base/handle.h>
#include <qvs/shading/tri_feature.h>

#include "support/printed.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

constexpr double unset = gsThicknessArr::unset;

TEST(ThicknessArr, WidensItsRangeUntilTheRangeIsMadeInvalid) {
    gsThicknessArr thicknesses;
    thicknesses.set(0, 1.0);
    thicknesses.set(5, 3.0);
    // The marker lengthens the array to index + 1 = 8 nodes but does not count towards the range.
    thicknesses.set(7, gsThicknessArr::unset);
    EXPECT_EQ(thicknesses.size(), 8);
    EXPECT_EQ(thicknesses.range(), mlRange(1.0, 3.0));

    thicknesses.set(0, 2.0);
    EXPECT_EQ(thicknesses.range(), mlRange(1.0, 3.0)) << "the range only grows";
    // An invalid range set by hand stays invalid through later calls of set, although a new array,
    // whose range is invalid too, starts one with its first thickness. Only compute_range brings
    // it back, here from 2, 9 and 3 at nodes 0, 1 and 5.
    thicknesses.set_range(mlRange());
    thicknesses.set(1, 9.0);
    EXPECT_TRUE(thicknesses.range().invalid());
    thicknesses.compute_range();
    EXPECT_EQ(thicknesses.range(), mlRange(2.0, 9.0)) << "nodes never set have no thickness";
}

TEST(ThicknessArr, ComputesTheExactRangeOfTheNodesThatHaveAThickness) {
    gsThicknessArr thicknesses;
    EXPECT_TRUE(thicknesses.range().invalid());
    thicknesses.set(0, 1.0);
    thicknesses.set(5, 3.0);
    thicknesses.set(0, 2.0);
    // Growth alone would leave 1 to 3, since node 0 held 1 before it was overwritten; the walk
    // over the nodes drops that stale end.
    thicknesses.compute_range();
    EXPECT_EQ(thicknesses.range(), mlRange(2.0, 3.0));

    std::vector<double> walked;
    // The iterator starts before the first node, so it has to be advanced before each read, the
    // first included. Nodes 1 to 4 were skipped over by set and read as unset.
    for (gsThicknessArrIterator it(&thicknesses); ++it;)
        walked.push_back(it());
    EXPECT_THAT(walked, ElementsAre(2.0, unset, unset, unset, unset, 3.0));
    const gsThicknessArr copy(utCOPY, thicknesses);
    EXPECT_EQ(copy.get(5), 3.0);
    EXPECT_EQ(copy.range(), thicknesses.range());

    gsThicknessArr only_marker;
    only_marker.set(3, unset);
    // A negative index is ignored: neither the size nor the range changes.
    only_marker.set(-1, 1.0);
    EXPECT_EQ(only_marker.size(), 4);
    EXPECT_TRUE(only_marker.range().invalid());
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
    // The block never had curvatures, so there is nothing to bind to.
    EXPECT_FALSE(curvatures.checkout_feature(block));
    EXPECT_EQ(positions.point(0), giPoint3(1, 2, 3));
    EXPECT_EQ(normals.vector(0).z, 1);
    EXPECT_EQ(parameters.point(0), giPoint2(0.5, 0.25));
    EXPECT_EQ(printed(qvTriFeatureThickness()), "qvTriFeatureThickness {}\n");
    EXPECT_EQ(printed(qvTriFeatureThickness().type()), "unknown qvTriFeatureType type");
}

/// A square whose four nodes each have a different value of every kind.
giTriBlock square_with_every_feature() {
    giTriBlock block({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0.5}}, {{0, 1, 2}, {0, 2, 3}});
    for (int i = 0; i < 4; ++i) {
        // Each check_out gives the same array again, so the values gather over the four passes.
        // The factor i + 1 gives the normals lengths 1 to 4; with unit normals a feature that read
        // the wrong node would go unnoticed.
        block.check_out<giNodeNorm>().append(giVector3(0, -0.4, 1).unit() * (i + 1));
        block.check_out<giNodeTU>().append({0.25 * i, 1 - 0.25 * i});
        block.check_out<giNodeArc>().append({2.0 * i, 3.0 * i});
        block.check_out<giNodeCurv>().append({-1.0 / (i + 1), 0.5 * i});
        block.check_out<gsThicknessFeature>().set(i, 0.1 + i);
    }
    return block;
}

/// A feature against the block's own array of its kind, and a copy of it that starts unbound.
template <class Feature>
void expect_reads_the_block(const giTriBlock& block, qvTriFeatureType type, const char* name,
                            auto read, auto expected) {
    SCOPED_TRACE(name);
    Feature feature;
    EXPECT_EQ(feature.type(), type);
    EXPECT_EQ(printed(feature), std::string(name) + " {}\n");
    ASSERT_TRUE(feature.checkout_feature(block));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read(feature, i), expected(i)) << i;

    // A block that lacks the array leaves the binding as it was.
    Feature copy(utCOPY, feature);
    const giTriBlock bare;
    // Tried on an unbound copy and on the bound original: both fail, and the original must still
    // read node 3 of the first block.
    EXPECT_FALSE(copy.checkout_feature(bare));
    EXPECT_FALSE(feature.checkout_feature(bare));
    EXPECT_EQ(read(feature, 3), expected(3));
}

TEST(TriFeatures, ReadEveryKindOfNodeArray) {
    const giTriBlock block = square_with_every_feature();
    const auto point = [](const auto& feature, int i) { return feature.point(i); };
    // The key is passed as a value only so that its type can be deduced. The function returned
    // refers to the block, which must outlive it.
    const auto in = [&block]<class Key>(Key) {
        return [&block](int i) { return (*block.get<Key>())[i]; };
    };
    expect_reads_the_block<qvTriFeatureTU>(block, qvTRI_FEATURE_TU, "qvTriFeatureTU", point,
                                           in(giNodeTU{}));
    expect_reads_the_block<qvTriFeatureXYZ>(block, qvTRI_FEATURE_XYZ, "qvTriFeatureXYZ", point,
                                            in(giNodeXYZ{}));
    expect_reads_the_block<qvTriFeatureArc>(block, qvTRI_FEATURE_ARC, "qvTriFeatureArc", point,
                                            in(giNodeArc{}));
    expect_reads_the_block<qvTriFeatureCurv>(block, qvTRI_FEATURE_CURV, "qvTriFeatureCurv", point,
                                             in(giNodeCurv{}));
    expect_reads_the_block<qvTriFeatureNorm>(
        block, qvTRI_FEATURE_NORM, "qvTriFeatureNorm",
        [](qvTriFeatureNorm& feature, int i) { return feature.vector(i); }, in(giNodeNorm{}));
    expect_reads_the_block<qvTriFeatureThickness>(
        block, qvTRI_FEATURE_THICKNESS, "qvTriFeatureThickness",
        [](const qvTriFeatureThickness& feature, int i) { return feature.scalar(i); },
        [&block](int i) { return block.get<gsThicknessFeature>()->get(i); });

    // Read through the base type for two-parameter features, the call must still reach the TU
    // array: node 2 holds (0.25 * 2, 1 - 0.25 * 2).
    const qvHandle<qvTriFeature2P> parameters = new qvTriFeatureTU;
    ASSERT_TRUE(parameters->checkout_feature(block));
    EXPECT_EQ(parameters->point(2), giPoint2(0.5, 0.5));
}

} // namespace
