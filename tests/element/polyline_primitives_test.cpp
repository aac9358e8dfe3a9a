/*
 * Runs the polyline, polymark and box elements, and the point list beneath some of them, through
 * bounding, copying, ownership and printing. The same three zigzag points are fed to several kinds
 * of element so that one expected box serves them all. Ownership is the recurring theme: a flag
 * tells whether a polyline or array given by pointer belongs to the element, while the float kinds
 * share their array by reference count.
 */
#include <qvs/element/polyline_primitives.h>
#include <qvs/platform/geometry/xform.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using PolylinePrimitives = OpenLibrary;

// Makes a new array on each call, so a test's use counts cover only its own holders.
giFloatArray3coPageArrcoPrf float_points(std::initializer_list<giFloatArray3> points) {
    return std::make_shared<giFloatArray3coPageArr>(points);
}

csPolyline3 zigzag() {
    return {{0, 0, 0}, {2, 1, -1}, {-1, 3, 4}};
}

TEST_F(PolylinePrimitives, BoundTheirPointsWithAndWithoutATransform) {
    const giXform3 scale(giXformScale, 2, -1, 1);
    const giBox3 zigzag_box(-1, 0, -1, 2, 3, 4);
    // The negative y scale swaps the ends of that axis: 0 to 3 becomes -3 to 0, while x from -1 to
    // 2 becomes -2 to 4.
    const giBox3 scaled_box(-2, -3, -1, 4, 0, 4);

    qvPolyline3 list(4);
    qvPolymark3 marks(gsFIXED_SIZE, 3);
    const csPolyline3 points = zigzag();
    for (int i = 0; const giPoint3& point : points.points()) {
        list.set_point(i, point);
        // The index advances here, after both elements have used it for the same point.
        marks.set_point(i++, point);
    }
    const qvPolyline polyline(utCOPY, zigzag());
    // Start index 1 skips (9, 9, 9), which would otherwise stretch the box.
    const qvFloatPolyline3 floats(float_points({{9, 9, 9}, {0, 0, 0}, {2, 1, -1}, {-1, 3, 4}}), 1);

    for (const qvGraphicalElement* element :
         std::initializer_list<const qvGraphicalElement*>{&list, &marks, &polyline, &floats}) {
        EXPECT_EQ(element->bounding_box(), zigzag_box) << element->class_name();
        EXPECT_EQ(element->bounding_box_with_xform(scale), scaled_box) << element->class_name();
    }
}

TEST_F(PolylinePrimitives, GiveBoxesTheirOwnExtent) {
    // A flat box gets a thickness of 5e-6 on either side of z = 0, but an empty one stays empty.
    EXPECT_EQ(qvBox2(giBox2(0, 0, 2, 1)).bounding_box(), giBox3(0, 0, -5e-6, 2, 1, 5e-6));
    EXPECT_EQ(qvBox3(giBox3(1, 2, 3, 4, 5, 6)).bounding_box(), giBox3(1, 2, 3, 4, 5, 6));
    const giXform3 shift(giXformTranslate, 1, 1, 1);
    EXPECT_EQ(qvBox3(giBox3(1, 2, 3, 4, 5, 6)).bounding_box_with_xform(shift),
              giBox3(2, 3, 4, 5, 6, 7));
    EXPECT_TRUE(qvBox2(giBox2()).bounding_box().empty());
}

TEST_F(PolylinePrimitives, CopyTheirPointsExceptTheFloatKindsWhichShare) {
    qvPolyline original(utCOPY, zigzag());
    const std::unique_ptr<qvPolyline> copy(static_cast<qvPolyline*>(original.copy()));
    // Changing the original after the copy shows that the two do not share points.
    original.polyline()->set_point(0, {100, 0, 0});
    EXPECT_EQ(copy->polyline()->point(0), giPoint3(0, 0, 0));
    EXPECT_EQ(copy->purge(), 1);

    qvPolyline3 list(2);
    list.set_point(0, {1, 1, 1});
    const std::unique_ptr<qvPolyline3> list_copy(static_cast<qvPolyline3*>(list.copy()));
    list.set_point(0, {2, 2, 2});
    EXPECT_EQ((*list_copy->array())[0], giPoint3(1, 1, 1));
    EXPECT_EQ(list_copy->array()->page_power(), 2);
    EXPECT_EQ(list_copy->owner(), 1);

    const giFloatArray3coPageArrcoPrf shared = float_points({{1, 2, 3}, {4, 5, 6}});
    const qvFloatPolymark3 marks(shared, 1);
    const std::unique_ptr<qvFloatPolymark3> marks_copy(
        static_cast<qvFloatPolymark3*>(marks.copy()));
    EXPECT_EQ(marks_copy->points(), shared);
    // The three holders are shared, marks and marks_copy.
    EXPECT_EQ(shared.use_count(), 3);
    EXPECT_EQ(marks_copy->start_index(), 1);
    // Points are numbered from the start index, so point 0 is the array's element 1.
    EXPECT_EQ(marks_copy->point(0), giPoint3(4, 5, 6));
}

TEST_F(PolylinePrimitives, KeepOrShareTheGivenPolylineByThePurgeFlag) {
    csPolyline3 mine = zigzag();
    {
        const qvPolyline shared(&mine, 0);
        EXPECT_EQ(shared.num_points(), 3);
        EXPECT_EQ(shared.purge(), 0);
    }
    EXPECT_EQ(mine.num_points(), 3) << "still the caller's";
    // With a purge flag of 1 the element takes over the new polyline, so the test does not delete
    // it.
    const qvPolyline owned(new csPolyline3(zigzag()), 1);
    EXPECT_EQ(owned.purge(), 1);
}

TEST(PointList, ChoosesAPageThatHoldsTheFixedSize) {
    // The power is the smallest, from 1 up, whose page is larger than the count: 100 gives 7 (128
    // points), but 128 gives 8 (256 points). Zero and negative counts get 1.
    for (const auto& [count, power] : {std::pair{100, 7}, {128, 8}, {1, 1}, {0, 1}, {-5, 1}}) {
        const gsPointList3 list(gsFIXED_SIZE, count);
        EXPECT_EQ(list.array()->page_power(), power) << count;
        EXPECT_GE(list.array()->page_size(), count);
    }
    EXPECT_EQ(qvPolyline3(gsFIXED_SIZE, 100).array()->page_size(), 128);
}

TEST(PointList, GrowsToAPointSetPastItsEnd) {
    gsPointList3 list(3);
    // Setting index 10 makes the length 11. Points 0 to 9 exist but stay out of the bounding box
    // until they are set.
    list.set_point(10, {1, 2, 3});
    EXPECT_EQ(list.num_points(), 11);
    EXPECT_EQ(list.bounding_box(), giBox3(1, 2, 3, 1, 2, 3)) << "the unset points take no room";
    // A negative index is ignored and leaves the length as it was.
    list.set_point(-1, {9, 9, 9});
    EXPECT_EQ(list.num_points(), 11);
    EXPECT_EQ(list.reserve_points(40), 1);
    EXPECT_GE(list.array()->capacity(), 40u);
    EXPECT_TRUE(gsPointList3(3).bounding_box().empty());
}

TEST(PointList, OwnsAGivenArrayOnlyWhenTold) {
    giPoint3coPageArr points{{1, 1, 1}};
    {
        gsPointList3 shared(&points, 0);
        // Writing at index 1 lengthens the caller's own array from one point to two.
        shared.set_point(1, {2, 2, 2});
        EXPECT_EQ(shared.owner(), 0);
    }
    EXPECT_EQ(points.size(), 2) << "still the caller's, and changed through the list";
    const gsPointList3 owned(new giPoint3coPageArr(points), 1);
    EXPECT_EQ(owned.owner(), 1);
    EXPECT_EQ(owned.num_points(), 2);
}

TEST_F(PolylinePrimitives, OfFloatsStartAtTheirIndex) {
    // A start index beyond the three points leaves none to draw, while a negative one counts as 0
    // and a null array as no points.
    const qvFloatPolymark3 past_the_end(float_points({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), 5);
    EXPECT_EQ(past_the_end.num_points(), 0);
    EXPECT_TRUE(past_the_end.bounding_box().empty());
    const qvFloatPolyline3 before_the_start(float_points({{1, 1, 1}, {2, 2, 2}}), -3);
    EXPECT_EQ(before_the_start.num_points(), 2);
    EXPECT_EQ(qvFloatPolyline3(nullptr).num_points(), 0);
}

TEST_F(PolylinePrimitives, PrintTheirParts) {
    const std::string base = "qvBase {\n  reference count is 0\n}\n";
    const std::string terse_base = "qvBase {\n0\n}\n";

    EXPECT_EQ(printed(qvBox2(giBox2(0, 0, 2, 1))), "qvBox2 { \n" + base + "(0, 0)-(2, 1)\n}\n");
    EXPECT_EQ(printed(qvBox3(giBox3(0, 0, 0, 1, 1, 1))),
              "qvBox3 { \n" + base + "(0, 0, 0)-(1, 1, 1)\n}\n");

    const qvPolyline polyline(utCOPY, csPolyline3{{1, 2, 3}});
    // The nested polyline's text is taken from its own printing, so this test checks only what the
    // element puts around it.
    const std::string curve = printed(*polyline.polyline());
    EXPECT_EQ(printed(polyline),
              "qvPolyline { \n" + base + "  the polyline \n" + curve + "  purge 1\n}\n");
    EXPECT_EQ(printed_tersely(polyline), "qvPolyline { \n" + terse_base + curve + "1\n}\n");

    qvPolymark3 marks(2);
    marks.set_point(0, {1, 2, 3});
    EXPECT_EQ(printed(marks),
              "qvPolymark3 { \n" + base + "gsPointList3 {\n  owner 1\n(1, 2, 3)\n}\n}\n");
    // Terse output of a point list leaves out the points but still labels the owner flag.
    EXPECT_EQ(printed_tersely(marks),
              "qvPolymark3 { \n" + terse_base + "gsPointList3 {\n  owner 1\n}\n}\n");

    const qvFloatPolyline3 floats(float_points({{9, 9, 9}, {1, 2, 3}, {4, 5, 6}}), 1);
    // The count and the numbering both begin at the start index, so the skipped (9, 9, 9) does not
    // appear. Terse output keeps the count alone.
    EXPECT_EQ(printed(floats), "qvFloatPolyline3 {\nqvFloatPolyPrim3 {\n" + base +
                                   "Num Points: 2\n0: (1, 2, 3)\n1: (4, 5, 6)\n}\n}\n");
    EXPECT_EQ(printed_tersely(qvFloatPolymark3(float_points({{1, 2, 3}}))),
              "qvFloatPolymark3 {\nqvFloatPolyPrim3 {\n" + terse_base + "Num Points: 1\n}\n}\n");
}

} // namespace
