/*
 * Checks how gsRePager regroups source pages of uneven sizes into destination pages of one size,
 * and that a point selection follows its bit array. The pager moves no data itself: each call to
 * more() makes one request, which walk() answers and writes down as text. The tests compare the
 * whole list of requests.
 */
#include <qvs/driver/point_selection.h>
#include <qvs/driver/re_pager.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;

/// The steps of a walk over source pages of the sizes given into pages of `page` entries, each
/// written as the request it makes.
std::vector<std::string> walk(std::vector<int> sources, int page) {
    gsRePager pager;
    std::vector<std::string> steps;
    int flush, count, need_source, need_destination, run, from, to;
    int source_size = -1;
    std::size_t next = 0;
    while (
        pager.more(flush, count, need_source, source_size, need_destination, page, run, from, to)) {
        // Exactly one request may be set at a time, which is what lets the branches below test
        // them in turn.
        EXPECT_EQ(flush + need_source + need_destination + (run > 0), 1);
        if (need_source) {
            // A size of 0 tells the pager that the source has ended. It is passed in by the next
            // call to more().
            source_size = next < sources.size() ? sources[next++] : 0;
            steps.push_back("source");
        } else if (need_destination) {
            steps.push_back("page");
        } else if (flush) {
            steps.push_back("flush " + std::to_string(count));
        } else {
            steps.push_back("run " + std::to_string(run) + " " + std::to_string(from) + ">" +
                            std::to_string(to));
        }
        EXPECT_LT(steps.size(), 100u);
    }
    EXPECT_EQ(pager.more(flush, count, need_source, 0, need_destination, page, run, from, to), 0);
    return steps;
}

// A run is the smaller of what the source still has and what the page still takes. With sizes 5
// and 3, four entries fill the first page, then the fifth and the next three fill the second. A
// new page is requested before the end of the source is known, so the walk closes with "flush 0".
TEST(RePager, CopiesSourcePagesIntoPagesOfOneSize) {
    EXPECT_THAT(walk({5, 3}, 4),
                ElementsAreArray({"source", "page", "run 4 0>0", "flush 4", "page", "run 1 4>0",
                                  "source", "run 3 0>1", "flush 4", "page", "source", "flush 0"}));
    EXPECT_THAT(walk({2, 3}, 4),
                ElementsAreArray({"source", "page", "run 2 0>0", "source", "run 2 0>2", "flush 4",
                                  "page", "run 1 2>0", "source", "flush 1"}));
}

TEST(RePager, AnEmptySourceCompletesOnePageOfNothing) {
    // A count of -1 would reach a buffer's size.
    EXPECT_THAT(walk({}, 4), ElementsAreArray({"source", "flush 0"}));
}

TEST(PointSelection, AnswersFromTheBitsAsTheyAreNow) {
    gsBitArray bits(8, 0);
    const gsPointSelectionBitArray selection(bits);
    EXPECT_EQ(selection.member(3), 0);
    // Changed after the selection was built, so the test fails if the selection works from a copy
    // of the bits.
    bits.set(3, 1);
    EXPECT_NE(selection.member(3), 0);
    EXPECT_EQ(selection.member(2), 0);
}

} // namespace
