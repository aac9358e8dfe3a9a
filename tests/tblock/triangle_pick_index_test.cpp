// The tree of triangles that picks keep for a big block is made only for data that stays
// unchanged long enough to pay for it, and never hides an edit, however it was made: picks of a
// block edited between them find what a renderer that keeps nothing finds.

#include "tblock/triangle_pick_index.h"

#include "support/meshes.h"
#include "support/open_library.h"
#include "support/seeded_numbers.h"

#include <qvs/driver/window.h>
#include <qvs/element/client_structure.h>
#include <qvs/render/camera.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/renderer.h>
#include <qvs/tblock/tri_utils.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int side = 100;
constexpr int squares = 30;

/// Software picking of a window of `side` pixels that shows x and y from -1 to 1.
class Picker {
public:
    Picker() {
        the_renderer->size(side, side);
        the_renderer->set_use_software_picking(1);
        the_renderer->everything_pickable(1);
        qvCamera& camera = *the_renderer->camera(0);
        camera.reset_mapping();
        camera.front_back_plane(1, -1);
    }

    /// The positions of the paths found, with the triangles that each hit.
    std::vector<int> pick(qvStructure* root, const giPoint2& where) {
        int count = 0;
        qvPickStatus status = qvNO_PICK;
        qvPickMoreStatus more = qvNO_MORE_HITS;
        const std::unique_ptr<qvPickPathList> list(the_renderer->pick_all(
            root, qvPICK_ALL, gsDCPickAperture(where, 2.0), 10, &count, &status, &more));
        std::vector<int> found;
        if (list)
            for (qvPickPathListIterator it(*list, 0); ++it;) {
                const gsPickPathElement& last = it()->element(it()->num_elements() - 1);
                found.push_back(last.pos());
                found.insert(found.end(), last.sub_items().begin(), last.sub_items().end());
            }
        return found;
    }

private:
    qvHandle<qvTestWindow> the_window{new qvTestWindow};
    qvHandle<qvRenderer> the_renderer{new qvRenderer(the_window.get(), qvIMAGE_DRIVER)};
};

/// A grid of 1,800 triangles from -0.9 to 0.9.
giTriBlock big_grid() {
    giTriBlock mesh = grid_mesh(squares, squares);
    const double k = 1.8 / squares;
    gsTriUtils::transform(*gsTriUtils::check_out_nodes(mesh),
                          giXform3(giXformTranslate, -0.9, -0.9, 0) *
                              giXform3(giXformScale, k, k, 1));
    return mesh;
}

qvHandle<qvClientStructure> holding(const giTriBlock& mesh) {
    qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvTriangleBlock(new giTriBlock(utCOPY, mesh), 1));
    return root;
}

giTriBlock& mesh_of(qvClientStructure& root) {
    return static_cast<qvTriangleBlock*>(root.element(0))->get_triangle_block();
}

class TrianglePickIndex : public OpenLibrary {};

/// The same pick by a renderer that has kept nothing of a fresh copy.
std::vector<int> fresh_pick(const giTriBlock& mesh, const giPoint2& where) {
    Picker picker;
    const qvHandle<qvClientStructure> root = holding(mesh);
    return picker.pick(root.get(), where);
}

TEST_F(TrianglePickIndex, IsMadeOnlyForDataThatStaysUnchangedLongEnoughToPay) {
    Picker picker;
    const qvHandle<qvClientStructure> root = holding(big_grid());
    const std::span<giPoint3> nodes = mesh_of(*root).get<giNodeXYZ>()->edit();
    const giPoint2 where(side / 2.0 + 3, side / 2.0 + 3);

    // A node moved through a span kept from before, between every two picks or every few.
    const long before = qvTrianglePickIndex::trees_made();
    for (int pick = 0; pick < 60; ++pick) {
        if (pick % (1 + pick / 20) == 0)
            nodes[std::size_t(pick)].z += 0.001;
        EXPECT_FALSE(picker.pick(root.get(), where).empty()) << pick;
    }
    EXPECT_EQ(qvTrianglePickIndex::trees_made(), before) << "no tree for data that keeps changing";

    // Left alone, the data gets its tree, once.
    for (int pick = 0; pick < 3 * qvTrianglePickIndex::picks_before_tree; ++pick)
        EXPECT_FALSE(picker.pick(root.get(), where).empty()) << pick;
    EXPECT_EQ(qvTrianglePickIndex::trees_made(), before + 1);
}

TEST_F(TrianglePickIndex, ATreeMadeBeforeNodesMoveThroughAKeptSpanFindsThemWhereTheyAre) {
    Picker picker;
    const qvHandle<qvClientStructure> root = holding(big_grid());
    giTriBlock& mesh = mesh_of(*root);
    const std::span<giPoint3> nodes = mesh.get<giNodeXYZ>()->edit();
    for (giPoint3& node : nodes)
        node.x = node.x / 2 - 0.5;
    // The left half of the window is covered, the right half is not, pick after pick.
    const giPoint2 left(side / 4.0, side / 2.0), right(3 * side / 4.0, side / 2.0);
    for (int pick = 0; pick < 3 * qvTrianglePickIndex::picks_before_tree; ++pick) {
        EXPECT_FALSE(picker.pick(root.get(), left).empty()) << pick;
        EXPECT_TRUE(picker.pick(root.get(), right).empty()) << pick;
    }
    for (giPoint3& node : nodes)
        node.x += 1;
    EXPECT_TRUE(picker.pick(root.get(), left).empty());
    EXPECT_FALSE(picker.pick(root.get(), right).empty());
    EXPECT_EQ(picker.pick(root.get(), right), fresh_pick(mesh, right));
}

TEST_F(TrianglePickIndex, PicksOfABlockEditedBetweenThemFindWhatAFreshRendererFinds) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SeededNumbers number(seed);
        Picker picker;
        const qvHandle<qvClientStructure> root = holding(big_grid());
        giTriBlock& mesh = mesh_of(*root);
        const std::span<giPoint3> nodes = mesh.get<giNodeXYZ>()->edit();
        giTriangle* triangles = mesh.get<giTriNodes>()->data();
        const int n = mesh.num_nodes(), t = mesh.num_triangles();
        const long trees = qvTrianglePickIndex::trees_made();
        for (int pick = 0; pick < 200; ++pick) {
            // Runs of picks of unchanged data, long enough for the tree, broken by edits.
            if (number(0, 49) == 0) {
                for (int e = number(1, 4); e > 0; --e) {
                    if (number(0, 1))
                        nodes[std::size_t(number(0, n - 1))] =
                            giPoint3(0.1 * number(-9, 9), 0.1 * number(-9, 9), 0);
                    else
                        triangles[number(0, t - 1)][number(0, 2)] = number(0, n - 1);
                }
            }
            const giPoint2 where(number(5, side - 5), number(5, side - 5));
            EXPECT_EQ(picker.pick(root.get(), where), fresh_pick(mesh, where))
                << "seed " << seed << ", pick " << pick;
        }
        EXPECT_GT(qvTrianglePickIndex::trees_made(), trees) << "the tree took part";
    }
}

} // namespace
