// A mesh edited through references, pointers, iterators and spans kept from before the frames and
// picks that read it: every edit is drawn on the next frame, by the OpenGL driver and by the image
// driver, and seen by the next pick, exactly as a fresh renderer draws and picks a fresh copy.

#include "support/frame_words.h"
#include "support/gl_window.h"
#include "support/lit_root.h"
#include "support/meshes.h"
#include "support/open_library.h"
#include "support/seeded_numbers.h"

#include <qvs/qvs.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int side = 64;
/// Squares on a side: enough triangles that picks keep a tree of them.
constexpr int squares = 24;

/// A grid from -0.8 to 0.8 in x and y, with normals that lean a little node by node, colours for
/// each node and perhaps for each triangle (which keep a block out of buffer objects), masks that
/// hide nothing and every other array a mesh has.
giTriBlock test_mesh(bool triangle_colours) {
    giTriBlock mesh = grid_mesh(squares, squares);
    const double k = 1.6 / squares;
    gsTriUtils::transform(*gsTriUtils::check_out_nodes(mesh),
                          giXform3(giXformTranslate, -0.8, -0.8, 0) *
                              giXform3(giXformScale, k, k, 1));
    const int nodes = mesh.num_nodes(), triangles = mesh.num_triangles();
    giNormArr& normals = mesh.check_out<giNodeNorm>();
    normals.clear();
    for (int n = 0; n < nodes; ++n)
        normals.push_back(giVector3(0.02 * (n % 7), 0.03 * (n % 5), 1).unit());
    mesh.check_out<gsNodeColour>().assign(std::size_t(nodes), gsRGBColour(0.2, 0.6, 0.9));
    if (triangle_colours)
        mesh.check_out<pmTriColours>().assign(std::size_t(triangles), giColour(200, 120, 40));
    mesh.check_out<pmTriMasks>().assign(std::size_t(triangles), false);
    mesh.check_out<pmTriLinks>() = links_of(mesh.triangles());
    for (int n = 0; n < nodes; ++n) {
        mesh.check_out<giNodeTU>().append(giPoint2(n % (squares + 1), n / (squares + 1)));
        mesh.check_out<giNodeArc>().append(giPoint2(n, n));
        mesh.check_out<giNodeCurv>().append(giPoint2(0.1, 0.2));
    }
    return mesh;
}

/// What a renderer drew and picked.
struct Seen {
    std::vector<std::uint32_t> picture;
    /// For each aperture, the positions and sub items of the paths found, in order.
    std::vector<std::vector<int>> picks;
    bool operator==(const Seen&) const = default;
};

/// The light, the view and the shading that every frame is drawn with, and where picks aim.
void set_up(qvRenderer& renderer) {
    renderer.size(side, side);
    renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    renderer.everything_pickable(1);
    auto* lights = new qvLightSet;
    lights->add(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.3, -0.3, -1.0)));
    renderer.set_lightset(lights, 1);
    qvCamera& camera = *renderer.camera(0);
    camera.reset_mapping();
    camera.front_back_plane(1, -1);
}

/// The block under the attributes that draw it lit and smooth, in its nodes' colours or its
/// triangles', lit by its node normals or by the normals of its triangles.
qvHandle<qvClientStructure> network(qvTriangleBlock* block, bool node_colours,
                                    bool node_normals = true) {
    qvHandle<qvClientStructure> root = lit_root();
    root->add_last(new qvSurfColour(1.0, 0.5, 0.0));
    root->add_last(
        new qvTriangleBlockShading(node_normals ? qvDO_USE_NORMAL_DATA : qvDO_NOT_USE_NORMAL_DATA,
                                   node_colours ? qvDO_USE_COLOUR_DATA : qvDO_NOT_USE_COLOUR_DATA));
    root->add_last(block);
    return root;
}

/// An OpenGL renderer and an image-driver renderer that live as long as the test, and fresh ones
/// made for each comparison.
class KeptEdits : public OpenLibrary {
protected:
    struct Renderers {
        OffScreenWindow gl_window{side, side};
        qvHandle<qvTestWindow> test_window{new qvTestWindow};
        qvHandle<qvRenderer> gl{new qvRenderer(gl_window, qvGL_DRIVER)};
        qvHandle<qvRenderer> image{new qvRenderer(test_window.get(), qvIMAGE_DRIVER)};
        Renderers() {
            set_up(*gl);
            set_up(*image);
            image->set_use_software_picking(1);
        }
    };

    /// A frame on each renderer, and picks on each at a grid of places.
    static std::vector<Seen> seen_by(Renderers& renderers, qvStructure* root) {
        std::vector<Seen> seen;
        for (qvRenderer* renderer : {renderers.gl.get(), renderers.image.get()}) {
            Seen one;
            renderer->erase(qvERASE_ZBUFFER);
            renderer->render_network(root);
            one.picture = frame_words(*renderer);
            for (int j = 1; j < 6; ++j)
                for (int i = 1; i < 6; ++i) {
                    int count = 0;
                    qvPickStatus status = qvNO_PICK;
                    qvPickMoreStatus more = qvNO_MORE_HITS;
                    const std::unique_ptr<qvPickPathList> list(renderer->pick_all(
                        root, qvPICK_ALL,
                        gsDCPickAperture(giPoint2(side * i / 6.0, side * j / 6.0), 2.0), 10, &count,
                        &status, &more));
                    std::vector<int> found;
                    if (list)
                        for (qvPickPathListIterator it(*list, 0); ++it;) {
                            const gsPickPathElement& last = it()->element(it()->num_elements() - 1);
                            found.push_back(last.pos());
                            for (const int item : last.sub_items())
                                found.push_back(item);
                        }
                    one.picks.push_back(found);
                }
            seen.push_back(std::move(one));
        }
        return seen;
    }

    /// What fresh renderers draw and pick of a fresh copy of the mesh.
    static std::vector<Seen> fresh(const giTriBlock& mesh, bool node_colours,
                                   bool node_normals = true) {
        Renderers renderers;
        const qvHandle<qvClientStructure> root = network(
            new qvTriangleBlock(new giTriBlock(utCOPY, mesh), 1), node_colours, node_normals);
        return seen_by(renderers, root.get());
    }
};

using Write = std::function<void()>;
struct Case {
    const char* array;
    const char* access;
    /// Takes the way in before any frame, and gives back what writes through it.
    std::function<Write(giTriBlock&)> take;
    /// Whether the array shows in pictures and picks, or only in what every cache is keyed on.
    bool drawn = true;
    bool node_colours = false;
    bool triangle_colours = false;
    /// Lit by the normals of its triangles, which the block keeps, in place of its nodes'.
    bool triangle_normals = false;
};

/// A node near the middle.
constexpr int middle = (squares + 1) * (squares / 2) + squares / 2;

const Case cases[] = {
    {"nodes, lit by triangle normals", "member",
     [](giTriBlock& m) -> Write {
         return [&m] {
             giBoxArrPoint3& nodes = m.check_out<giNodeXYZ>();
             for (int i = 0; i < nodes.size(); ++i) {
                 giPoint3 p = nodes[i];
                 p.z = 0.9 * p.x;
                 nodes.set(i, p);
             }
         };
     },
     true, false, false, true},
    {"nodes, lit by triangle normals", "span",
     [](giTriBlock& m) -> Write {
         return [span = m.get<giNodeXYZ>()->edit()] {
             for (giPoint3& p : span)
                 p.z = -0.7 * p.y;
         };
     },
     true, false, false, true},
    {"nodes", "span",
     [](giTriBlock& m) -> Write {
         return [span = m.get<giNodeXYZ>()->edit()] { span[middle].x += 0.3; };
     }},
    {"nodes", "span, every node",
     [](giTriBlock& m) -> Write {
         return [span = m.get<giNodeXYZ>()->edit()] {
             for (giPoint3& p : span)
                 p.y = p.y * 0.5 + 0.2;
         };
     }},
    {"normals", "pointer",
     [](giTriBlock& m) -> Write {
         return [p = m.get<giNodeNorm>()->data(), n = m.num_nodes()] {
             for (int k = 0; k < n; ++k)
                 p[k] = giVector3(0.6, 0, 0.8);
         };
     }},
    {"normals", "element reference",
     [](giTriBlock& m) -> Write {
         return [&r = (*m.get<giNodeNorm>())[middle]] { r = giVector3(-0.8, 0, 0.6); };
     }},
    {"normals", "iterator",
     [](giTriBlock& m) -> Write {
         return [i = m.get<giNodeNorm>()->begin()] { i[middle + 1] = giVector3(0, -0.8, 0.6); };
     }},
    {"node colours", "iterator",
     [](giTriBlock& m) -> Write {
         return [i = m.get<gsNodeColour>()->begin(), e = m.get<gsNodeColour>()->end()] {
             for (auto k = i; k != e; ++k)
                 *k = gsRGBColour(0.9, 0.1, 0.3);
         };
     },
     true, true},
    {"node colours", "element reference",
     [](giTriBlock& m) -> Write {
         return [&r = m.get<gsNodeColour>()->at(middle)] { r = gsRGBColour(1, 1, 0); };
     },
     true, true},
    {"triangle colours", "element reference",
     [](giTriBlock& m) -> Write {
         return [&r = (*m.get<pmTriColours>())[2 * middle]] { r = giColour(10, 250, 10); };
     },
     true, false, true},
    {"triangle colours", "pointer",
     [](giTriBlock& m) -> Write {
         return [p = m.get<pmTriColours>()->data(), n = m.num_triangles()] {
             for (int k = 0; k < n; k += 3)
                 p[k] = giColour(30, 30, 250);
         };
     },
     true, false, true},
    {"triangles", "element reference",
     [](giTriBlock& m) -> Write {
         return [&t = (*m.get<giTriNodes>())[2 * middle]] { t = giTriangle(t[0], t[0], t[0]); };
     }},
    {"triangles", "pointer",
     [](giTriBlock& m) -> Write {
         return [p = m.get<giTriNodes>()->data(), n = m.num_triangles()] {
             for (int k = 0; k < n; k += 2)
                 std::swap(p[k][1], p[k][2]);
         };
     }},
    {"triangles", "pointer, to a node that is not there",
     [](giTriBlock& m) -> Write {
         return
             [p = m.get<giTriNodes>()->data(), n = m.num_nodes()] { p[7] = giTriangle(0, 1, n); };
     }},
    {"triangles", "back",
     [](giTriBlock& m) -> Write {
         return [&t = m.get<giTriNodes>()->back()] { t = giTriangle(0, middle, 2 * middle); };
     }},
    {"masks", "bit reference",
     [](giTriBlock& m) -> Write {
         return [r = (*m.get<pmTriMasks>())[2 * middle]]() mutable { r = true; };
     }},
    {"masks", "iterator",
     [](giTriBlock& m) -> Write {
         return [i = m.get<pmTriMasks>()->begin(), n = m.num_triangles()] {
             for (int k = 0; k < n; k += 4)
                 i[k] = true;
         };
     }},
    {"texture coordinates", "span",
     [](giTriBlock& m) -> Write { return [s = m.get<giNodeTU>()->edit()] { s[3].x = 9; }; }, false},
    {"arc lengths", "span",
     [](giTriBlock& m) -> Write { return [s = m.get<giNodeArc>()->edit()] { s[3].y = 9; }; },
     false},
    {"curvatures", "span",
     [](giTriBlock& m) -> Write { return [s = m.get<giNodeCurv>()->edit()] { s[5].x = -1; }; },
     false},
    {"links", "element reference",
     [](giTriBlock& m) -> Write {
         return [&l = (*m.get<pmTriLinks>())[4]] { l = pmLink(-1, -1, -1); };
     },
     false},
};

TEST_F(KeptEdits, EveryArrayEditedThroughAKeptWayInIsDrawnAndPickedOnTheNextFrame) {
    for (const Case& c : cases) {
        const std::string where = std::string(c.array) + " through a kept " + c.access;
        Renderers renderers;
        auto* block = new qvTriangleBlock(new giTriBlock(test_mesh(c.triangle_colours)), 1);
        giTriBlock& mesh = block->get_triangle_block();
        const qvHandle<qvClientStructure> root =
            network(block, c.node_colours, !c.triangle_normals);
        const Write write = c.take(mesh);
        const std::uint64_t generation = mesh.generation();
        const std::vector<Seen> before = seen_by(renderers, root.get());
        EXPECT_EQ(seen_by(renderers, root.get()), before) << where << ": nothing written yet";
        EXPECT_EQ(mesh.generation(), generation) << where << ": nothing written yet";
        write();
        EXPECT_NE(mesh.generation(), generation) << where;
        if (!c.drawn)
            continue;
        const std::vector<Seen> expected = fresh(mesh, c.node_colours, !c.triangle_normals);
        EXPECT_NE(expected, before) << where << ": the edit shows";
        const std::vector<Seen> after = seen_by(renderers, root.get());
        EXPECT_TRUE(after[0].picture == expected[0].picture) << where << ", OpenGL";
        EXPECT_TRUE(after[1].picture == expected[1].picture) << where << ", image driver";
        EXPECT_EQ(after[0].picks, expected[0].picks) << where << ", OpenGL picks";
        EXPECT_EQ(after[1].picks, expected[1].picks) << where << ", software picks";
        EXPECT_EQ(seen_by(renderers, root.get()), expected) << where << ", drawn again";
    }
}

/// Long runs of frames and picks with edits of every kind in between, through members and
/// through ways in kept for as long as they stay valid, each frame against fresh renderers.
TEST_F(KeptEdits, RandomEditsAreDrawnAndPickedAsFreshRenderersDrawAndPickThem) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SeededNumbers number(seed);
        Renderers renderers;
        auto* block = new qvTriangleBlock(new giTriBlock(test_mesh(seed % 3 == 0)), 1);
        giTriBlock& mesh = block->get_triangle_block();
        const bool node_colours = seed % 2 == 0;
        const qvHandle<qvClientStructure> root = network(block, node_colours);
        const std::span<giPoint3> nodes = mesh.get<giNodeXYZ>()->edit();
        giVector3* normals = mesh.get<giNodeNorm>()->data();
        gsRGBColour* colours = mesh.get<gsNodeColour>()->data();
        giColour* tri_colours =
            mesh.get<pmTriColours>() ? mesh.get<pmTriColours>()->data() : nullptr;
        giTriangle* triangles = mesh.get<giTriNodes>()->data();
        const int n = mesh.num_nodes(), t = mesh.num_triangles();
        for (int frame = 0; frame < 12; ++frame) {
            // Picks of unchanged data, often enough that the tree of triangles is made for it.
            const int edits = frame % 4 == 3 ? 0 : number(0, 3);
            for (int e = 0; e < edits; ++e) {
                switch (number(0, 5)) {
                case 0:
                    nodes[std::size_t(number(0, n - 1))].x += 0.1 * number(-3, 3);
                    break;
                case 1:
                    normals[number(0, n - 1)] = giVector3(0.1 * number(-5, 5), 0, 1).unit();
                    break;
                case 2:
                    colours[number(0, n - 1)] = gsRGBColour(0.1 * number(0, 10), 0.5, 0.2);
                    break;
                case 3:
                    if (tri_colours)
                        tri_colours[number(0, t - 1)] = giColour(40, 250, 90);
                    break;
                case 4:
                    triangles[number(0, t - 1)][number(0, 2)] = number(0, n - 1);
                    break;
                default:
                    mesh.check_out<pmTriMasks>().set(number(0, t - 1), number(0, 1) == 1);
                    break;
                }
            }
            const std::vector<Seen> seen = seen_by(renderers, root.get());
            const std::vector<Seen> expected = fresh(mesh, node_colours);
            const std::string where =
                "seed " + std::to_string(seed) + ", frame " + std::to_string(frame);
            EXPECT_TRUE(seen[0].picture == expected[0].picture) << where << ", OpenGL";
            EXPECT_TRUE(seen[1].picture == expected[1].picture) << where << ", image driver";
            EXPECT_EQ(seen[0].picks, expected[0].picks) << where << ", OpenGL picks";
            EXPECT_EQ(seen[1].picks, expected[1].picks) << where << ", software picks";
        }
    }
}

} // namespace
