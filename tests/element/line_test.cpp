/*
 * Follows line allocation through the shared heap while the library is closed, open, closed with
 * lines alive, and opened again. The count of live lines is process-wide and includes one line the
 * heap keeps for itself, so expected totals are often one above the lines a test made. The
 * remaining tests cover stored precision, bounds, copying and printing.
 */
#include <qvs/element/line.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/utility/block_allocator.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using LineHeap = OpenLibrary;

/// Lines and the one that the heap keeps.
int live_lines() {
    return qvLine::ic_count();
}

TEST(LineHeapClosed, GivesNoLineWithoutTheLibrary) {
    EXPECT_EQ(qvS::line_heap(), nullptr);
    EXPECT_EQ(new qvLine({0, 0, 0}, {1, 1, 1}), nullptr);
    EXPECT_EQ(live_lines(), 0);
}

TEST_F(LineHeap, KeepsTheFirstLineAndCountsItAsLive) {
    ASSERT_NE(qvS::line_heap(), nullptr);
    const std::unique_ptr<qvLine> line(new qvLine({1, 2, 3}, {4, 5, 6}));
    ASSERT_NE(line, nullptr);
    // One line made here plus the kept one.
    EXPECT_EQ(live_lines(), 2);
    EXPECT_EQ(qvS::line_heap()->blocks_in_use(), 2u);

    // Switching off frees the kept line at once; lines held by callers stay valid.
    qvLine::keep_first_block(0);
    EXPECT_EQ(live_lines(), 1);
    EXPECT_EQ(line->get_pt2(), giPoint3(4, 5, 6));
    const std::unique_ptr<qvLine> second(new qvLine);
    EXPECT_EQ(live_lines(), 2) << "no kept line while switched off";

    qvLine::keep_first_block(1);
    const std::unique_ptr<qvLine> third(new qvLine);
    // Three held lines and the kept one, which is made again only when a line is next allocated.
    EXPECT_EQ(live_lines(), 4) << "the kept line comes back with the next line";
}

TEST_F(LineHeap, GrowsPastItsFirstChunk) {
    std::vector<std::unique_ptr<qvLine>> lines;
    for (int i = 0; i < 5001; ++i) {
        lines.emplace_back(new qvLine({0, 0, 0}, {double(i), 0, 0}));
        ASSERT_NE(lines.back(), nullptr) << i;
    }
    EXPECT_EQ(qvS::line_heap()->blocks_in_use(), 5002u);
    EXPECT_EQ(lines[4321]->get_pt2().x, 4321);
}

TEST(LineHeapAcrossClose, LeavesLiveLinesValidAndMakesNoNewOnes) {
    qvSopen();
    qvLine* const line = new qvLine({1, 2, 3}, {4, 5, 6});
    // This reference lets the unreference() at the end delete the line after its heap has closed.
    line->reference();
    qvSclose();

    EXPECT_EQ(new qvLine, nullptr);
    EXPECT_EQ(line->copy(), nullptr);
    EXPECT_EQ(live_lines(), 1) << "the kept line goes with the heap";
    EXPECT_EQ(line->get_pt1(), giPoint3(1, 2, 3)) << "the sanitizer sees a read of freed memory";

    qvSopen();
    const std::unique_ptr<qvLine> fresh(new qvLine);
    EXPECT_NE(fresh, nullptr);
    // The old line, fresh and the new heap's kept line.
    EXPECT_EQ(live_lines(), 3) << "a new heap keeps a first line again";
    qvSclose();

    line->unreference();
    // Only fresh is left, as it lives until the test's scope ends.
    EXPECT_EQ(live_lines(), 1) << "lines deleted after the close return their blocks";
}

TEST_F(LineHeap, StoresSinglePrecisionAndBoundsItsEnds) {
    const qvLine line({0.1, -2, 3}, {1, 4, -5});
    EXPECT_EQ(line.get_pt1().x, double(0.1f));
    // Ends are sorted per axis: z runs from -5 to 3 although the first point has the larger z.
    EXPECT_EQ(line.bounding_box(), giBox3(double(0.1f), -2, -5, 1, 4, 3));

    const giXform3 shift(giXformTranslate, 10, 20, 30);
    EXPECT_EQ(line.bounding_box_with_xform(shift), giBox3(10 + double(0.1f), 18, 25, 11, 24, 33));
}

TEST_F(LineHeap, CopiesComeFromTheHeapAndAreIndependent) {
    qvLine original({1, 2, 3}, {4, 5, 6});
    const std::unique_ptr<qvGraphicalElement> copy(original.copy());
    ASSERT_NE(copy, nullptr);
    original.set_pt1({7, 7, 7});
    EXPECT_EQ(static_cast<qvLine&>(*copy).get_pt1(), giPoint3(1, 2, 3));
    EXPECT_EQ(copy->type(), qvLINE);
    EXPECT_EQ(static_cast<qvLine&>(*copy).prim_type(), qvLINE_PRIMITIVE);
}

TEST_F(LineHeap, PrintsItsPointsOnALineEach) {
    const qvLine line({1, 2.5, 3}, {-4, 5, 6});
    const std::string base = "qvLine { \nqvBase {\n";
    EXPECT_EQ(printed(line),
              base + "  reference count is 0\n}\n  pt1: 1 2.5 3\n  pt2: -4 5 6\n}\n");
    // Terse printing drops the labels and indents but keeps the order.
    EXPECT_EQ(printed_tersely(line), base + "0\n}\n1 2.5 3\n-4 5 6\n}\n");
}

} // namespace
