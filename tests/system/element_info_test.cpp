/*
 * Checks what the library tells about single elements: a short text, whether a triangle block's
 * node array wastes memory, and whether a block counts as invalid. The elements are built by hand
 * or by the small helpers, and the fixture fails a test that leaves a counted one alive.
 */
#include <qvs/base/handle.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>

#include "support/open_library.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ElementInfo = OpenLibrary;

// Declares a type name of its own, which is the text expected for it below; the library's own
// application element is expected to give only its base's name.
class Marker : public qvAppElement {
public:
    UT_DECLARE_TYPE(Marker, qvAppElement);
};

// Carries the type code of a triangle block without being one. Code that trusted the type code and
// cast would read nodes that are not there, so the text expected is empty.
class Impostor : public qvPrimitiveOf<Impostor, qvTRIANGLE_BLOCK, qvTRIANGLE_PRIMITIVE> {
public:
    void print(std::ostream&) const override {}
};

// For five points the loop runs past the 2 given to the constructor; the text has to count the
// points set.
qvPolyline3* polyline_of(int points) {
    auto* polyline = new qvPolyline3(2);
    for (int i = 0; i < points; ++i)
        polyline->set_point(i, {double(i), 0, 0});
    return polyline;
}

TEST_F(ElementInfo, DescribesColoursWidthsCountsAndControlElements) {
    char bytes[] = "ab";
    const double white_in_hsv[] = {0, 0, 1};
    // The handles hold the new elements and let them go with the table, before the fixture counts
    // what is alive.
    const struct {
        qvCHandle<qvGraphicalElement> element;
        const char* text;
    } cases[] = {
        {new qvLineColour(1, 0.5, 0), "1 0.5 0"},
        {new qvTextColour(gsColour(7)), "7"},
        {new qvMarkerColour(0.25, 0, 1), "0.25 0 1"},
        {new qvSurfColour(gsColour(qvHSV_COLOUR, white_in_hsv)), "1 1 1"},
        {new qvBackFaceSurfColour(gsColour(0.125, 1, 0)), "0.125 1 0"},
        {new qvLineWidth(2.5, qvLineWidthUnits_MM), "2.5 qvLineWidthUnits_MM"},
        {new qvLineWidth(1), "1 qvLineWidthUnits_PIXELS"},
        {new qvPolyline(utCOPY, csPolyline3{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), "npoints 3"},
        {polyline_of(5), "npoints 5"},
        {new qvTriangleBlock(3, 1, 0), "nnodes 3 ntriangles 1"},
        {new qvLabel(-7), "-7"},
        {new qvStringLabel(4, "four"), "4"},
        {new qvLockAttribute(qvSHADER_LANGUAGE_PROGRAM), "qvSLP"},
        {new qvApplicationData(qvAPPLICATION_OWNER_VELL, 2, bytes, 2), "qvAPPLICATION_OWNER_VELL"},
        {new qvClearZbufferAppElement, "qvAppElement"},
        {new Marker, "Marker"},
        // Types that have nothing to say, and a class of the application's own that takes the
        // code of a library class.
        {new Impostor, ""},
        {new qvPolymark3(2), ""},
        {new qvUnlockAttribute(qvLINE_COLOUR), ""},
        {new qvNewPlot, ""},
    };
    for (const auto& [element, expected] : cases) {
        // Starts with old content, so an element with nothing to say has to leave an empty text,
        // neither the old one nor a null one.
        utString text("left over");
        qvS::get_element_info(*element, text);
        EXPECT_EQ(text, expected) << element->class_name();
        EXPECT_FALSE(text.is_null());
    }
}

/// A block whose node array has room for `room` nodes and holds `count`.
std::unique_ptr<qvTriangleBlock> block_with_room(int count, int room, bool has_triangles = true) {
    auto block = std::make_unique<qvTriangleBlock>(new giTriBlock, 1);
    giBoxArrPoint3& nodes = block->get_triangle_block().check_out<giNodeXYZ>();
    nodes.reserve(room);
    for (int i = 0; i < count; ++i)
        nodes.append({double(i), 0, 0});
    // Checking the array out makes it present though empty. Without it the block counts as
    // wasteful even with 9 nodes in 16.
    if (has_triangles)
        block->get_triangle_block().check_out<giTriNodes>();
    return block;
}

TEST_F(ElementInfo, FindsNodeArraysWithRoomForTwiceTheirNodes) {
    // Room counts as excess from twice the nodes on: 8 in 16 does, 9 in 16 does not as 18 is more
    // than 16. An array with no nodes does not count.
    const struct {
        int count, room, excess;
    } cases[] = {
        {5, 16, 1}, {9, 16, 0}, {8, 16, 1}, {16, 16, 0}, {0, 16, 0}, {3, 4, 0}, {1, 2, 1},
    };
    for (const auto& [count, room, excess] : cases) {
        const auto block = block_with_room(count, room);
        // Were the room rounded up, the row would test another ratio than it states.
        ASSERT_EQ(block->triangle_block()->nodes().capacity(), room);
        EXPECT_EQ(qvS::excess_memory_use(*block), excess) << count << " in " << room;
    }
    EXPECT_EQ(qvS::excess_memory_use(*block_with_room(9, 16, false)), 1) << "no triangles";
    EXPECT_EQ(qvS::excess_memory_use(qvTriangleBlock(new giTriBlock, 1)), 1) << "no nodes";
}

TEST_F(ElementInfo, ChecksTriangleBlocksOnlyWhenAsked) {
    const auto wasteful = block_with_room(5, 16);
    EXPECT_EQ(qvS::invalid(*wasteful), 0);
    qvS::assert_triangle_block_validity(1);
    EXPECT_EQ(qvS::invalid(*wasteful), 1);
    EXPECT_EQ(qvS::invalid(*block_with_room(9, 16)), 0);
    // The switch belongs to the library, not to a block, so it is turned off again for the tests
    // that follow.
    qvS::assert_triangle_block_validity(0);
}

} // namespace
