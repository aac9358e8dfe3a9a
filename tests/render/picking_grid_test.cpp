// The software picker against the network's ray test: the network is picked through apertures all
// over the view, and what it finds is compared with what projecting every primitive by hand says
// lies under each aperture.

#include "render/picking_fixture.h"
#include "render/picking_network.h"

namespace {

using namespace picking_network;

class PickingGrid : public PickingTest {
protected:
    PickingGrid() { renderer->everything_pickable(1); }

    // The camera stays in perspective once this has run, since nothing here turns it back, so a
    // test has to finish its parallel picks first.
    void in_perspective() { PickingNetwork::in_perspective(*camera); }

    PickingNetwork grid{[this] { return structure({}); }};
};

TEST_F(PickingGrid, FindsWhatARayTestFindsInParallelAndPerspective) {
    for (const bool perspective : {false, true}) {
        if (perspective)
            in_perspective();
        // These are counted anew for each projection, so that a rich parallel pass cannot make up
        // for a perspective pass that finds little.
        int hits_seen = 0, overlapping = 0, lines_crossing = 0;
        // The uneven starts and steps give 32 columns by 31 rows, 992 apertures in each
        // projection. Their edges run from 2.71 to 196.47 pixels, so each one lies wholly inside
        // the 200 pixel window.
        for (double u = 5.37; u < 2 * half; u += 6.1) {
            for (double v = 4.71; v < 2 * half; v += 6.3) {
                const Square box{u - 2, v - 2, u + 2, v + 2};
                std::vector<Hit> expected = grid.expected(box, perspective);
                const std::string where = (perspective ? "perspective " : "parallel ") +
                                          std::to_string(u) + ", " + std::to_string(v);

                // The three results start at values that no check below expects, so a pick that
                // leaves one unset is noticed. The last is looked at only where something is hit.
                int count = -1;
                qvPickStatus status = qvMAX_PICK_STATUS;
                qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
                qvPickPathList* list = renderer->pick_all(
                    grid.root(), qvPICK_ALL,
                    gsDCPickAperture(giPoint2(box.x0, box.y0), giPoint2(box.x1, box.y1)), 20,
                    &count, &status, &more);
                // A mismatch ends the test here, because the loop below uses the place in the list
                // as an index into the expected hits.
                ASSERT_EQ(count, int(expected.size())) << where;
                if (expected.empty()) {
                    EXPECT_EQ(list, nullptr);
                    EXPECT_EQ(status, qvNO_PICK);
                    continue;
                }
                ASSERT_NE(list, nullptr) << where;
                EXPECT_EQ(status, qvOK_PICK);
                EXPECT_EQ(more, qvNO_MORE_HITS);
                hits_seen += count;
                overlapping += count > 1;

                // Nearest first, by the depth that the ray test finds.
                ASSERT_EQ(list->sort_by_z_nearest(), 1) << where;
                // The sort is stable, so hits of equal depth keep the order in which the ray test
                // lists them. The list's own sort has to settle ties the same way for the paths to
                // match one by one.
                std::stable_sort(expected.begin(), expected.end(),
                                 [](const Hit& a, const Hit& b) { return a.nearest > b.nearest; });
                int index = 0;
                // The condition advances the iterator before the body runs, so the first step
                // lands on the first path while the index is still 0.
                for (qvPickPathListIterator it(*list, 0); ++it; ++index) {
                    const Hit& hit = expected[std::size_t(index)];
                    const qvPickPath& path = *it();
                    EXPECT_EQ(describe(levels_of(path)), describe(hit.path)) << where;
                    if (!hit.is_line)
                        continue;
                    const gsPickDetLineClip& clip =
                        path.element(path.num_elements() - 1).line_clip_details();
                    EXPECT_EQ(clip.clip_status(), hit.status) << where;
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_NEAR(clip.start()[k], hit.start[k], 1e-6) << where;
                        EXPECT_NEAR(clip.end()[k], hit.end[k], 1e-6) << where;
                    }
                    lines_crossing += hit.status == 2;
                }
                delete list;
            }
        }
        // The grid is not empty: it sees many hits, overlaps and lines cut by the aperture.
        EXPECT_GT(hits_seen, 200) << perspective;
        EXPECT_GT(overlapping, 50) << perspective;
        EXPECT_GT(lines_crossing, 50) << perspective;
    }
}

TEST_F(PickingGrid, PickOneGivesTheFirstHitOfTheWalk) {
    for (const bool perspective : {false, true}) {
        if (perspective)
            in_perspective();
        for (double u = 7.3; u < 2 * half; u += 17.9) {
            for (double v = 6.1; v < 2 * half; v += 15.7) {
                const Square box{u - 2, v - 2, u + 2, v + 2};
                // The expected hits stay unsorted here: the path has to match the first one that
                // the ray test lists, even where a later hit is nearer.
                std::vector<Hit> expected = grid.expected(box, perspective);
                qvPickStatus status = qvMAX_PICK_STATUS;
                qvPickPath* path = renderer->pick_one(
                    grid.root(), qvPICK_CLOSEST_Z,
                    gsDCPickAperture(giPoint2(box.x0, box.y0), giPoint2(box.x1, box.y1)), &status);
                if (expected.empty()) {
                    EXPECT_EQ(path, nullptr);
                    EXPECT_EQ(status, qvNO_PICK);
                    continue;
                }
                ASSERT_NE(path, nullptr);
                EXPECT_EQ(status, qvOK_PICK);
                // Nothing holds a reference to the returned path, so the test deletes it itself.
                EXPECT_EQ(path->reference_count(), 0);
                EXPECT_EQ(describe(levels_of(*path)), describe(expected.front().path));
                delete path;
            }
        }
    }
}

} // namespace
