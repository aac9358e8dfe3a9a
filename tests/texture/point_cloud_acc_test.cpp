/*
 * Runs accessors that hand out a point cloud in batches and checks what each batch holds. run_pass
 * drives one whole pass: it resets the accessor with a colour, calls next_points until that gives
 * 0, and copies the arrays into a Pass after each call. Containers supplies points whose values
 * follow from their index, so expected batches can be worked out by hand. Accessors over
 * containers come first, then accessors over an image; both are also checked for bounds and
 * generation counts.
 */
#include <qvs/element/point_cloud.h>
#include <qvs/texture/point_cloud_acc.h>

#include "support/geometry.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

using testing::ElementsAreArray;

/// The batches of one pass, each as its vertices and its colours.
struct Pass {
    // One inner vector per batch, with three floats to a point. The normals stay empty for an
    // accessor that reports none.
    std::vector<std::vector<float>> vertices, normals;
    std::vector<std::vector<int>> colours;
};

// The accessor is const here although it moves through a pass, so its position is state that const
// calls change. Two passes over one accessor must therefore follow each other, not overlap.
Pass run_pass(const gsPointCloudAcc& cloud, const gsRGB& colour) {
    Pass pass;
    cloud.reset(colour);
    while (const int count = cloud.next_points()) {
        const auto floats = static_cast<std::size_t>(3 * count);
        // Copied inside the loop, so later comparisons do not depend on what the next call does
        // with the accessor's arrays.
        pass.vertices.emplace_back(cloud.vertices(), cloud.vertices() + floats);
        if (cloud.got_point_normals())
            pass.normals.emplace_back(cloud.normals(), cloud.normals() + floats);
        // Colours also come three to a point, without the alpha that the container's colours
        // carry.
        if (cloud.got_point_colours())
            pass.colours.emplace_back(cloud.colours(), cloud.colours() + floats);
    }
    return pass;
}

// Accessors are given the addresses of these members and follow later changes to them, so an
// instance has to outlive its accessors.
struct Containers {
    giBoxArrPoint3 points;
    giNormArr normals;
    giColourcoPageArr colours;

    explicit Containers(int n) {
        for (int i = 0; i < n; ++i) {
            // Point i is (i, 2i, -i). With 10 points the last is (9, 18, -9), which fixes the
            // bounding box.
            points.append({double(i), 2.0 * i, -1.0 * i});
            normals.append({0, 0, double(i)});
            // Red carries the index, so a delivered colour tells which point it belongs to; beyond
            // 255 the cast would wrap and repeat.
            colours.append({static_cast<unsigned char>(i), 10, 20, 255});
        }
    }
};

TEST(ContainerPointCloudAcc, ItsGenerationFollowsTheContainersHoweverTheyChange) {
    Containers cloud(3);
    // The span and the reference are both taken before the accessor exists. The writes through
    // them further down call no member of the container, so the accessor has to find the change
    // itself.
    const std::span<giPoint3> kept = cloud.points.edit();
    giVector3& normal = cloud.normals[1];
    gsContainerPointCloudAcc acc(1, &cloud.points, &cloud.normals, &cloud.colours, nullptr, {}, {},
                                 8);
    const int at_first = acc.generation_idx();
    // A count that rose on each call would pass every inequality below; this check rules that out.
    EXPECT_EQ(acc.generation_idx(), at_first) << "nothing changed";
    kept[2].x = 9;
    const int moved = acc.generation_idx();
    EXPECT_NE(moved, at_first) << "a point moved through a kept span";
    normal = giVector3(1, 0, 0);
    EXPECT_NE(acc.generation_idx(), moved) << "a normal turned through a kept reference";
    const int turned = acc.generation_idx();
    cloud.colours.set(0, giColour(1, 2, 3, 255));
    EXPECT_NE(acc.generation_idx(), turned) << "a colour changed through a member";
    const int coloured = acc.generation_idx();
    acc.increment_generation_index();
    EXPECT_NE(acc.generation_idx(), coloured) << "the application's own count";
}

TEST(ContainerPointCloudAcc, DeliversThePointsInBatches) {
    const Containers cloud(10);
    const gsContainerPointCloudAcc acc(7, &cloud.points, &cloud.normals, nullptr, nullptr, {}, {},
                                       4);
    // An accessor over containers gives no points until reset, unlike the one over an image, which
    // starts ready.
    EXPECT_EQ(acc.next_points(), 0) << "nothing before a reset";
    const Pass pass = run_pass(acc, gsRGB(1, 2, 3));
    // Ten points in batches of four come as 4, 4 and 2.
    ASSERT_EQ(pass.vertices.size(), 3u);
    EXPECT_EQ(pass.vertices[0].size(), 12u);
    EXPECT_EQ(pass.vertices[1].size(), 12u);
    EXPECT_THAT(pass.vertices[2], ElementsAreArray({8.0F, 16.0F, -8.0F, 9.0F, 18.0F, -9.0F}));
    // The second batch holds points 4 to 7, seen by the z of their normals.
    EXPECT_THAT(pass.normals[1], ElementsAreArray({0.0F, 0.0F, 4.0F, 0.0F, 0.0F, 5.0F, 0.0F, 0.0F,
                                                   6.0F, 0.0F, 0.0F, 7.0F}));
    EXPECT_TRUE(pass.colours.empty()) << "neither colours nor a selection";
    EXPECT_EQ(acc.next_points(), 0) << "the pass is over";
    EXPECT_EQ(run_pass(acc, {}).vertices.size(), 3u) << "a reset starts again";

    EXPECT_EQ(acc.box(), giBox3(0, 0, -9, 9, 18, 0));
    EXPECT_EQ(acc.id(), 7);
    giPoint3 near, far;
    EXPECT_EQ(acc.pick(giXform3(), {0, 0, 1, 1}, near, far), 0) << "no pick function";
}

TEST(ContainerPointCloudAcc, ColoursTheSelectionApart) {
    const Containers cloud(10);
    const gsRGB marked(200, 100, 50), pass_colour(1, 2, 3);
    auto* one = new gsFlagSet(10, 0);
    one->set(5);
    const gsPrf<gsFlagSet> selection(one);
    // Batches of three make 3, 3, 3 and 1. The selected point 5 is the last of the second batch,
    // so the final three values there are the marked colour and the others are the points' own.
    const gsContainerPointCloudAcc with_colours(0, &cloud.points, nullptr, &cloud.colours, nullptr,
                                                selection, marked, 3);
    const Pass pass = run_pass(with_colours, pass_colour);
    EXPECT_TRUE(pass.normals.empty());
    ASSERT_EQ(pass.colours.size(), 4u);
    EXPECT_THAT(pass.colours[1], ElementsAreArray({3, 10, 20, 4, 10, 20, 200, 100, 50}));

    const gsContainerPointCloudAcc without_colours(0, &cloud.points, nullptr, nullptr, nullptr,
                                                   selection, marked, 100);
    // There are no colours of its own here, but one selected point is enough for colours to be
    // delivered.
    EXPECT_EQ(without_colours.got_point_colours(), 1);
    const Pass plain = run_pass(without_colours, pass_colour);
    ASSERT_EQ(plain.colours.size(), 1u);
    // Values 12 to 17 belong to points 4 and 5: the first takes the colour given to reset, the
    // second the marked one.
    EXPECT_THAT(std::vector<int>(plain.colours[0].begin() + 12, plain.colours[0].begin() + 18),
                ElementsAreArray({1, 2, 3, 200, 100, 50}));

    // A selection with no flag set counts as no selection, so no colours are made.
    const gsContainerPointCloudAcc empty_selection(0, &cloud.points, nullptr, nullptr, nullptr,
                                                   gsPrf<gsFlagSet>(new gsFlagSet(10, 0)), marked,
                                                   4);
    EXPECT_EQ(empty_selection.got_point_colours(), 0);
    EXPECT_TRUE(run_pass(empty_selection, pass_colour).colours.empty());
    // One reference is held by the local and one by each of the two accessors given it.
    EXPECT_EQ(selection.count(), 3) << "the accessors share the selection";
}

int picked_id = -1;
// Hits when the box is wider than 1, and leaves the id it was called with in picked_id, since a
// plain function has nowhere else to keep it.
int pick_cloud(int id, const giXform3&, const giBox2& box) {
    picked_id = id;
    return box.width() > 1;
}

TEST(ContainerPointCloudAcc, AsksThePickFunctionAndCountsGenerations) {
    const Containers cloud(2);
    gsContainerPointCloudAcc acc(42, &cloud.points, nullptr, nullptr, pick_cloud, {}, {}, 0);
    giPoint3 near(1, 1, 1), far(2, 2, 2);
    EXPECT_EQ(acc.pick(giXform3(), {0, 0, 2, 1}, near, far), 1);
    EXPECT_EQ(picked_id, 42);
    EXPECT_EQ(acc.pick(giXform3(), {0, 0, 1, 1}, near, far), 0);
    // The function is not handed the near and far points, and the hit above leaves them as they
    // were.
    EXPECT_EQ(near, giPoint3(1, 1, 1));
    EXPECT_EQ(acc.generation_idx(), 0);
    acc.increment_generation_index();
    EXPECT_EQ(acc.generation_idx(), 1);
    EXPECT_EQ(run_pass(acc, {}).vertices.size(), 2u) << "a batch size below 1 means 1";
}

TEST(PointCloud, IsBoundedByItsAccessor) {
    const Containers points(3);
    const qvPointCloud cloud(gsPrf<gsPointCloudAcc>(
        new gsContainerPointCloudAcc(0, &points.points, nullptr, nullptr, nullptr, {}, {}, 8)));
    EXPECT_EQ(cloud.bounding_box(), giBox3(0, 0, -2, 2, 4, 0));
    const giXform3 shift(giXformTranslate, 1, 0, 0);
    EXPECT_EQ(cloud.bounding_box_with_xform(shift), giBox3(1, 0, -2, 3, 4, 0));
    // A cloud without an accessor has an empty box.
    EXPECT_TRUE(qvPointCloud(gsPrf<gsPointCloudAcc>()).bounding_box().empty());
}

TEST(ImagePointCloudAcc, ItsGenerationFollowsThePixelsThatColourThePoints) {
    const qvHandle<qvVellImage> image(new qvVellImage("cloud", 4, 3));
    const gsImagePointCloudAcc coloured(image.get(), {0, 0, 0, 4, 3, 1}, 1, 0);
    const gsImagePointCloudAcc plain(image.get(), {0, 0, 0, 4, 3, 1}, 0, 0);
    EXPECT_EQ(coloured.generation_idx(), 0);
    EXPECT_EQ(coloured.generation_idx(), 0) << "nothing changed";
    // Through the image's members, and through a row kept from before.
    image->set_pixel(1, 2, 0x12, 0x34, 0x56, 255);
    EXPECT_EQ(coloured.generation_idx(), 1);
    // One change counts once, however often the count is read.
    EXPECT_EQ(coloured.generation_idx(), 1);
    qvPixelWord* row = image->row(0);
    row[3] = 0x00ABCDEF;
    // The pixel was written through a bare pointer, and fetching the row and writing to it add up
    // to a single step.
    EXPECT_EQ(coloured.generation_idx(), 2);
    EXPECT_EQ(plain.generation_idx(), 0) << "points without colours do not change with them";
}

TEST(ImagePointCloudAcc, MakesOneRowOfCellCentresABatch) {
    const qvHandle<qvVellImage> image(new qvVellImage("cloud", 4, 3));
    image->set_pixel(2, 1, 0x12, 0x34, 0x56, 255);
    {
        const gsImagePointCloudAcc acc(image.get(), {0, 0, 0, 4, 3, 1}, 1, 1);
        // The handle holds one reference and the accessor the other; the latter goes at the end of
        // this scope.
        EXPECT_EQ(image->reference_count(), 2);
        const Pass pass = run_pass(acc, {});
        ASSERT_EQ(pass.vertices.size(), 3u);
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(pass.vertices[0][3 * col], col + 0.5F);
            EXPECT_EQ(pass.vertices[0][3 * col + 1], 0.5F);
            EXPECT_EQ(pass.vertices[2][3 * col + 1], 2.5F);
        }
        // Pixel (2, 1) is the third point of the second batch, so its colour starts at 3 * 2 = 6.
        EXPECT_THAT(std::vector<int>(pass.colours[1].begin() + 6, pass.colours[1].begin() + 9),
                    ElementsAreArray({0x12, 0x34, 0x56}));
        // Four points fill elements 0 to 11; element 12 lies just after them and must still hold
        // its value after the whole pass.
        EXPECT_EQ(acc.vertices()[12], -99.0F);
        EXPECT_EQ(acc.normals()[12], -99.0F);
        EXPECT_EQ(acc.colours()[12], 255);
        EXPECT_EQ(acc.next_points(), 0);
        EXPECT_EQ(acc.box(), giBox3(0, 0, 0, 4, 3, 1));
        // Index 6 is row 1, column 2, as 6 = 1 * 4 + 2. The z is compared with itself, so just x
        // and y are tested.
        EXPECT_THAT(acc.vertex(6), IsNear(giPoint3(2.5, 1.5, acc.vertex(6).z)));
        EXPECT_EQ(acc.generation_idx(), 0);

        const gsImagePointCloudAcc bare(image.get(), {0, 0, 0, 4, 3, 1}, 0, 0);
        EXPECT_EQ(bare.got_point_colours(), 0);
        EXPECT_EQ(bare.colours(), nullptr);
        EXPECT_EQ(bare.normals(), nullptr);
    }
    EXPECT_EQ(image->reference_count(), 1);
}

/// Heights 0.5 + 0.5 cos(theta) over the box's 1 of z, with theta turning three times between
/// the centre and a corner.
TEST(ImagePointCloudAcc, RipplesOutFromTheCentre) {
    const qvHandle<qvVellImage> image(new qvVellImage("ripple", 4, 4));
    const gsImagePointCloudAcc acc(image.get(), {0, 0, 2, 4, 4, 3}, 0, 1);
    giVector3 normal;
    // Distance is measured from pixel (2, 2), where theta is 0 and the cosine 1, so the height is
    // the top of the box, 2 + 1.
    EXPECT_NEAR(acc.get_pixel_z(2, 2, normal), 3, 1e-6) << "the centre";
    EXPECT_EQ(normal, giVector3(0, 0, 1));
    acc.get_pixel_z(0, 0, normal);
    EXPECT_EQ(normal, giVector3(0, 0, 1)) << "beyond the corners' radius";

    // The radius is half of sqrt(18), about 2.12, and a third of it, about 0.707, is one turn.
    // Pixel (0, 0) is sqrt(8), about 2.83, away and so outside.
    const double ripple = 0.5 * std::sqrt(18.0) / 3;
    // At distance 1 the remainder is 0.293 of 0.707, so theta is about 149 degrees and the height
    // about 2.07.
    const double theta = 360 * std::fmod(1.0, ripple) / ripple;
    EXPECT_NEAR(acc.get_pixel_z(3, 2, normal), 2.5 + 0.5 * std::cos(theta * giPI / 180), 1e-6);
    EXPECT_THAT(
        normal,
        IsNear(giVector3(1, giAngle(giAngleDegrees, 0), giAngle(giAngleDegrees, theta)), 1e-9));
    // This pixel is at the same distance but along y, so the normal keeps its tilt and turns by 90
    // degrees.
    acc.get_pixel_z(2, 3, normal);
    EXPECT_THAT(
        normal,
        IsNear(giVector3(1, giAngle(giAngleDegrees, 90), giAngle(giAngleDegrees, theta)), 1e-9));

    // One pixel has no ripple to divide by.
    const qvHandle<qvVellImage> dot(new qvVellImage("dot", 1, 1));
    const gsImagePointCloudAcc single(dot.get(), {0, 0, 0, 1, 1, 1}, 0, 0);
    EXPECT_EQ(single.next_points(), 1) << "ready for a pass from the start";
    EXPECT_EQ(single.vertices()[2], 1.0F);
    EXPECT_EQ(single.next_points(), 0);
    single.reset({});
    EXPECT_EQ(single.next_points(), 1);
}

} // namespace
