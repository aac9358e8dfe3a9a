// Picking through GL's selection mode, checked against the network's ray test and against hand-made
// selection buffers.

#include "render/picking_network.h"
#include "support/errors.h"
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_nurb_surf.h>
#include <qvs/platform/curve/cs_trimmed_surf.h>
#include <qvs/platform/mesh/tri_features.h>
#include <qvs/tblock/tri_utils.h>

#include <GL/gl.h>

#include <cstddef>
#include <malloc.h>

#include <map>
#include <memory>
#include <set>

namespace {

using namespace picking_network;

// The window maps world x and y on the plane z = 0 to pixels by adding half, so with half at 100
// the world point (-30, -5) is seen at pixel (70, 95). The literal pixel numbers in the tests
// below rest on this.
constexpr int pixels = 2 * int(half);

/// A renderer with the OpenGL driver on an off-screen window, aimed as the network wants.
class GLPicking : public OpenLibrary {
protected:
    // The members declared below are initialised before this body runs, in their order of
    // declaration: the window, the renderer that draws on it, then the camera handed to aim().
    GLPicking() {
        EXPECT_TRUE(window.ok());
        aim(*renderer, camera);
        renderer->everything_pickable(1);
    }

    // The handle stored in held keeps the structure for the whole test, so callers may use the raw
    // pointer freely. As the last member, held is destroyed first, while the renderer still
    // exists.
    qvClientStructure* structure() {
        auto* made = new qvClientStructure;
        held.emplace_back(made);
        return made;
    }

    // Picks every path under the box, given in window pixels with y upwards, and sets count to
    // their number. The caller deletes the list, which is null when nothing is hit; the two
    // statuses are not checked.
    qvPickPathList* pick_all(qvStructure* root, const Square& box, int& count) {
        qvPickStatus status = qvMAX_PICK_STATUS;
        qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
        return renderer->pick_all(
            root, qvPICK_ALL, gsDCPickAperture(giPoint2(box.x0, box.y0), giPoint2(box.x1, box.y1)),
            50, &count, &status, &more);
    }

    OffScreenWindow window{pixels + 1, pixels + 1};
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
    qvCamera* camera = new qvCamera(1, 0);
    std::vector<qvHandle<qvStructure>> held;
};

/// The paths that the ray test finds under the square, with their nearest depths.
std::map<std::string, double> paths_under(const PickingNetwork& grid, const Square& box,
                                          bool perspective) {
    // A path that the ray test reports twice keeps the depth of the later hit.
    std::map<std::string, double> paths;
    for (const Hit& hit : grid.expected(box, perspective))
        paths[describe(hit.path)] = hit.nearest;
    return paths;
}

// Drops the depths, so that two results can be compared by which paths they hold alone.
std::set<std::string> keys(const std::map<std::string, double>& paths) {
    std::set<std::string> names;
    for (const auto& [name, depth] : paths)
        names.insert(name);
    return names;
}

// Sweeps a small aperture over the window and compares each pick with the ray test in three ways:
// the same set of paths, the same order of depth, and in parallel the same depth itself.
TEST_F(GLPicking, FindsWhatARayTestFindsNearestFirstInParallelAndPerspective) {
    const PickingNetwork grid([this] { return structure(); });
    for (const bool perspective : {false, true}) {
        // This changes the fixture's camera for good, so the parallel round has to come first.
        if (perspective)
            PickingNetwork::in_perspective(*camera);
        int hits_seen = 0, overlapping = 0, doubtful = 0;
        // The steps give 32 values of u and 31 of v, 992 apertures for each projection. Each
        // aperture is 4 pixels wide, less than a step, so no two overlap, and the odd fractions
        // vary how they fall on the pixels.
        for (double u = 5.37; u < pixels; u += 6.1) {
            for (double v = 4.71; v < pixels; v += 6.3) {
                const Square box{u - 2, v - 2, u + 2, v + 2};
                const std::map<std::string, double> expected = paths_under(grid, box, perspective);
                // GL clips in single precision: an aperture that an edge barely touches may go
                // either way, and is left out.
                const Square inner{box.x0 + 0.01, box.y0 + 0.01, box.x1 - 0.01, box.y1 - 0.01};
                const Square outer{box.x0 - 0.01, box.y0 - 0.01, box.x1 + 0.01, box.y1 + 0.01};
                // The aperture counts as clear when shrinking or growing it by 0.01 pixels changes
                // no path. An edge passing 0.005 outside the box is missed by the box but found by
                // the outer square, so that aperture is skipped.
                if (keys(paths_under(grid, inner, perspective)) != keys(expected) ||
                    keys(paths_under(grid, outer, perspective)) != keys(expected)) {
                    ++doubtful;
                    continue;
                }
                const std::string where = (perspective ? "perspective " : "parallel ") +
                                          std::to_string(u) + ", " + std::to_string(v);
                // Starting from -1 tells a pick that found nothing from one that never set the
                // count.
                int count = -1;
                qvPickPathList* list = pick_all(grid.root(), box, count);
                ASSERT_EQ(count, int(expected.size())) << where;
                if (expected.empty()) {
                    EXPECT_EQ(list, nullptr) << where;
                    continue;
                }
                ASSERT_NE(list, nullptr) << where;
                hits_seen += count;
                // Adds 1 when two or more paths lie under the aperture, the cases in which the
                // order by depth means something.
                overlapping += count > 1;

                // The loop below checks the order, so the list must be sorted first.
                ASSERT_EQ(list->sort_by_z_nearest(), 1) << where;
                std::set<std::string> found;
                double previous = INFINITY;
                // The condition both advances the iterator and tests it, so the path is read only
                // after a successful step.
                for (qvPickPathListIterator it(*list, 0); ++it;) {
                    const qvPickPath& path = *it();
                    const std::string name = describe(levels_of(path));
                    // Stops the test before expected.at() below would throw for a path that the
                    // ray test did not find.
                    ASSERT_EQ(expected.count(name), 1u) << where << " " << name;
                    found.insert(name);
                    const double nearest = expected.at(name);
                    // A larger z is nearer to the eye, so depths may only fall along the list. The
                    // slack lets paths of almost equal depth come in either order: 40 followed by
                    // 40.0005 passes.
                    EXPECT_LE(nearest, previous + 1e-3) << where << " " << name;
                    previous = nearest;
                    const gsPickPathElement& last = path.element(path.num_elements() - 1);
                    EXPECT_EQ(last.line_clip_details().clip_status(), giClipOutside);
                    // In parallel GL's depth is the NPC depth: 0 at the front plane z = 100, -1
                    // at the back plane z = -100.
                    if (!perspective) {
                        // The distance between the planes is 200, so a hit at z = 50 must give (50
                        // - 100) / 200 = -0.25. Depth is not linear in z under perspective, hence
                        // the condition.
                        EXPECT_NEAR(last.z_npc_nearest(), (nearest - 100) / 200, 1e-5) << where;
                    }
                    EXPECT_GE(last.z_npc_nearest(), last.z_npc_furthest());
                }
                // The count already equals the number of expected paths, so a path listed twice
                // would leave another one out and show here.
                EXPECT_EQ(found, keys(expected)) << where;
                delete list;
            }
        }
        // These bounds keep the sweep from passing on empty apertures, or by leaving out too many
        // as doubtful.
        EXPECT_GT(hits_seen, 200) << perspective;
        EXPECT_GT(overlapping, 50) << perspective;
        EXPECT_LT(doubtful, 10) << perspective;
    }
}

/// A strip of squares along x, each 10 wide, at depth z: square i covers world x from -100 + 10i
/// to -90 + 10i, for y from -5 to 5, split along its rising diagonal into triangle 2i below it and
/// 2i + 1 above.
qvTriangleBlock* strip_of_squares(int squares, double z = 0, int masked = -1) {
    // Nodes come in pairs, 2i at the bottom and 2i + 1 at the top of the i-th upright edge. Twenty
    // squares need 21 edges, so 42 nodes, and make 40 triangles.
    giBoxArrPoint3 nodes;
    giTriArr triangles;
    for (int i = 0; i <= squares; ++i) {
        nodes.append(giPoint3{-100.0 + 10 * i, -5, z});
        nodes.append(giPoint3{-100.0 + 10 * i, 5, z});
    }
    for (int i = 0; i < squares; ++i) {
        // Square 7 has nodes 14 and 15 on its left and 16 and 17 on its right. Triangle 14 is {14,
        // 16, 17} and triangle 15 is {14, 17, 15}; they share the diagonal from 14 to 17 and both
        // run anticlockwise seen from +z.
        triangles.append(giTriangle{2 * i, 2 * i + 2, 2 * i + 3});
        triangles.append(giTriangle{2 * i, 2 * i + 3, 2 * i + 1});
    }
    auto* mesh = new giTriBlock(nodes, triangles);
    if (masked >= 0) {
        // One flag for each triangle, all clear but the masked one. The index must be below twice
        // the number of squares; the default of -1 leaves the mesh without this step.
        pmTriMaskArr& masks = *gsTriUtils::check_out_tri_masks(*mesh);
        masks.resize(mesh->num_triangles(), false);
        masks[masked] = true;
    }
    return new qvTriangleBlock(mesh, 1);
}

TEST_F(GLPicking, ARefinedBlockNamesTheTrianglesUnderTheAperture) {
    renderer->refine_picks(qvTRIANGLE_BLOCK, 1);
    // Square 7 spans pixels 70 to 80 and 95 to 105, its diagonal from (70, 95) to (80, 105). A
    // block on the back plane is refined too, and a masked triangle is not drawn.
    struct Case {
        double z;
        int masked;
        Square box;
        // The triangles that the aperture touches. The box from (78, 96) to (82, 98) crosses the
        // edge at x = 80: left of it lies triangle 14, and right of it the diagonal of square 8
        // rises from (80, 95) to (82, 97) through the box, which adds 16 below and 17 above.
        std::set<int> triangles;
    } cases[] = {
        {0, -1, {77, 96, 79, 98}, {14}},      {0, -1, {71, 102, 73, 104}, {15}},
        {0, -1, {74, 98, 76, 102}, {14, 15}}, {0, -1, {78, 96, 82, 98}, {14, 16, 17}},
        {0, 14, {74, 98, 76, 102}, {15}},     {-100, -1, {77, 96, 79, 98}, {14}},
    };
    for (const Case& c : cases) {
        qvClientStructure* root = structure();
        root->add_last(strip_of_squares(20, c.z, c.masked));
        int count = 0;
        qvPickPathList* list = pick_all(root, c.box, count);
        ASSERT_EQ(count, 1) << c.box.x0 << " " << c.z;
        const auto& path = *static_cast<const qvPickPath*>(list->element(0));
        // The last element of the path stands for the block itself, and its sub-items are the
        // triangle indices. They are read through a reference into the path, so the list is
        // deleted after the loop.
        const intcoPageArr& items = path.element(path.num_elements() - 1).sub_items();
        std::set<int> triangles;
        for (int i = 0; i < items.size(); ++i)
            triangles.insert(items[i]);
        EXPECT_EQ(triangles, c.triangles) << c.box.x0 << " " << c.z;
        delete list;
    }
}

// Draws the block once to make its display list, then picks, and expects the same list and the
// same triangles as a pick without one.
TEST_F(OpenLibrary, ABlockReplayedFromItsDisplayListIsRefinedToo) {
    // Canvases of one share id keep display lists.
    jxPixelBuffer canvas(pixels + 1, pixels + 1, 7);
    jxWindowWX jx_window(&canvas, 7);
    qvHandle<qvWidgetWindow> window(new qvWidgetWindow(&jx_window));
    qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvGL_DRIVER));
    // Display lists are switched on in two places, here for the renderer and below for the block.
    renderer->enable_ogl_displist(1);
    aim(*renderer, new qvCamera(1, 0));
    renderer->everything_pickable(1);
    renderer->refine_picks(qvTRIANGLE_BLOCK, 1);
    qvHandle<qvClientStructure> root(new qvClientStructure);
    qvTriangleBlock* block = strip_of_squares(20);
    block->enable_ogl_displist(1);
    root->add_last(block);

    // The block has no list to replay until it has been drawn, so this frame must come before the
    // pick.
    renderer->erase(qvERASE_ZBUFFER);
    renderer->render_network(root.get());
    const jxDisplist* list = block->displist();
    ASSERT_NE(list, nullptr);
    int count = 0;
    qvPickPathList* picked = renderer->pick_all(
        root.get(), qvPICK_ALL, gsDCPickAperture(giPoint2(74, 98), giPoint2(76, 102)), 5, &count,
        nullptr, nullptr);
    ASSERT_EQ(count, 1);
    // The pick must leave the block's list in place, not drop it or put another in its stead.
    EXPECT_EQ(block->displist(), list);
    const auto& path = *static_cast<const qvPickPath*>(picked->element(0));
    // The block hangs directly in the root, so the path has a single element.
    const intcoPageArr& items = path.element(0).sub_items();
    std::set<int> triangles;
    for (int i = 0; i < items.size(); ++i)
        triangles.insert(items[i]);
    EXPECT_EQ(triangles, (std::set<int>{14, 15}));
    delete picked;
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime answers this; not every compiler ships the header declaring it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

/// Bytes that the heap holds now, whoever allocated them: GL's as well as the library's. Under
/// the address sanitizer every allocation goes through its allocator, which keeps its own count.
double heap_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return double(__sanitizer_get_current_allocated_bytes());
#else
    // uordblks counts the bytes in use within malloc's arenas and hblkhd those in blocks mapped on
    // their own, as large buffers often are, so both are needed. As doubles, two readings can be
    // subtracted even when the heap has shrunk.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
#endif
}

/// A grid of a million triangles, a quarter of a unit a side, without normals of its nodes, so
/// that it is drawn as flat triangles are.
qvTriangleBlock* big_grid() {
    // 708 * 708 squares of two triangles make 1002528, just over the million, on 709 * 709 nodes.
    // The grid covers 0 to 177 in x and y.
    constexpr int side = 708;
    giBoxArrPoint3 nodes;
    giTriArr triangles;
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            nodes.append(giPoint3(x * 0.25, y * 0.25, 0));
            // A node's index counts along rows of side + 1, so the one above node 0 is 709.
            // Triangles may name nodes of a row not yet appended, because the mesh is built after
            // the loops.
            const int node = y * (side + 1) + x, above = node + side + 1;
            // The last row and column of nodes close the squares before them and start none.
            if (x < side && y < side) {
                triangles.append(giTriangle{above, node, above + 1});
                triangles.append(giTriangle{above + 1, node, node + 1});
            }
        }
    }
    EXPECT_GE(triangles.size(), 1000000);
    return new qvTriangleBlock(new giTriBlock(nodes, triangles), 1);
}

TEST_F(GLPicking, PickingABigPrimitiveAgainAndAgainLeavesTheHeapAsItFoundIt) {
    // Each sends hundreds of thousands of vertices or more through selection at every pick.
    const auto wireframe = [] {
        auto* quality = new qvDrawQuality;
        gsDrawQuality settings;
        settings.triangle_block_rendering(qvDRAW_TRIANGLE_BLOCK);
        quality->set(settings);
        return quality;
    };
    // Lays a million points out as 1000 rows of 1000, 0.2 apart: point 250250 falls at column 250
    // and row 250, which is (50, 50), the centre of the aperture picked below.
    const auto spread = [](int i) { return giPoint3((i % 1000) * 0.2, (i / 1000) * 0.2, 0); };
    const auto polyline = [&] {
        auto* line = new qvPolyline3(gsFIXED_SIZE, 1000000);
        for (int i = 0; i < 1000000; ++i)
            line->set_point(i, spread(i));
        return line;
    };
    const auto markers = [&] {
        auto* points = new qvMarkers(1000000, 1000);
        for (int i = 0; i < 1000000; ++i)
            points->set_point(i, spread(i));
        return points;
    };
    const auto polymark = [&] {
        auto* points = new qvPolymark3(gsFIXED_SIZE, 1000000);
        for (int i = 0; i < 1000000; ++i)
            points->set_point(i, spread(i));
        return points;
    };
    const auto nurbs_plate = [] {
        const giPoint3 points[] = {{-90, -90, 0}, {-90, 90, 0}, {90, -90, 0}, {90, 90, 0}};
        const double knots[] = {0, 0, 1, 1};
        return new qvNurbSurf(
            new csTrimmedSurf(std::make_unique<csNurbSurf>(2, 2, 2, 2, points, knots, knots)), 1);
    };
    // Taken before any of the cases is built, as the base for the check that the count works at
    // all.
    const double empty = heap_bytes();
    // Keeps the order of the elements, so attributes must be listed ahead of the primitive that
    // they apply to.
    const auto holding = [this](std::initializer_list<qvGraphicalElement*> elements) {
        qvClientStructure* root = structure();
        for (qvGraphicalElement* element : elements)
            root->add_last(element);
        return root;
    };
    // All the structures are built here and held to the end, so building them adds nothing to the
    // growth measured in the loop.
    const struct Case {
        const char* name;
        qvClientStructure* root;
    } cases[] = {
        {"flat block", holding({big_grid()})},
        {"block drawn as lines", holding({wireframe(), big_grid()})},
        {"polyline", holding({polyline()})},
        {"dot markers", holding({new qvMarkerType(qvMARKER_DOT), markers()})},
        {"markers of the default type", holding({markers()})},
        {"polymarker", holding({polymark()})},
        {"finely cut NURBS surface",
         holding({new qvInteriorStyle(qvINTERIOR_SOLID),
                  new qvSurfApprox(qvSURF_APPROX_DC_CHORDAL_SIZE, 0.3, 0.3), nurbs_plate()})},
    };
    // The count must see the million-triangle blocks just made, or it could see no growth either.
    ASSERT_GT(heap_bytes() - empty, 1e7) << "the heap's count does not see what the test allocated";
    for (const Case& c : cases) {
        qvClientStructure* root = c.root;
        // World 48 to 52 in x and y, which every case's primitive covers.
        const Square box{148, 148, 152, 152};
        // Frees each list at once, so that it does not count as growth. A primitive gives one
        // path, however many of its triangles or points are hit.
        const auto pick = [&] {
            int count = 0;
            delete pick_all(root, box, count);
            EXPECT_EQ(count, 1) << c.name;
        };
        // The first picks may make what every later one reuses.
        pick();
        pick();
        const double before = heap_bytes();
        constexpr int picks = 6;
        for (int k = 0; k < picks; ++k)
            pick();
        // Six picks of a million points would add 6e6 bytes if a single byte for each point were
        // kept, which is over this limit.
        EXPECT_LT(heap_bytes() - before, 4e6) << c.name << ", over " << picks << " picks";
    }
}

/// The centre of the pixels that a frame of the structure lights.
giPoint2 centre_of_drawing(qvRenderer& renderer, qvStructure* root) {
    renderer.erase(qvERASE_ZBUFFER);
    renderer.begin();
    renderer.execute_structure(root);
    std::vector<unsigned char> rgba(4 * (pixels + 1) * (pixels + 1));
    glReadPixels(0, 0, pixels + 1, pixels + 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    renderer.end();
    // The box starts inside out, so the first lit pixel sets all four sides. If nothing is lit,
    // the result is infinity minus infinity, a NaN, which fails any comparison made with it.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < (pixels + 1) * (pixels + 1); ++i) {
        // Black is taken as the background; alpha plays no part.
        if (rgba[4 * i] + rgba[4 * i + 1] + rgba[4 * i + 2] == 0)
            continue;
        // With rows of 201 pixels, i = 10150 is column 100 of row 50, whose centre is (100.5,
        // 50.5).
        const double x = i % (pixels + 1) + 0.5, y = i / (pixels + 1) + 0.5;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

TEST_F(GLPicking, NurbsCurvesAndSurfacesAreHitWhereTheyAreDrawnOnly) {
    // What GLU tessellates for a pick is what it draws.
    const giPoint3 line[] = {{-50, -50, 0}, {0, -50, 0}, {50, -50, 0}};
    // Three control points in a row make a straight curve, seen from pixel (50, 50) to (150, 50).
    // The aperture at (100, 80) is 30 pixels above it and must miss.
    const double line_knots[] = {0, 0, 0, 1, 1, 1};
    qvClientStructure* curve = structure();
    curve->add_last(new qvNurbCurve(3, 3, line, line_knots));
    const giPoint3 plate[] = {{20, 20, 0}, {20, 60, 0}, {60, 20, 0}, {60, 60, 0}};
    const double plate_knots[] = {0, 0, 1, 1};
    qvClientStructure* surface = structure();
    // Comes before the surface so that its inside is filled, since the apertures lie well within
    // the plate, which spans pixels 120 to 160.
    surface->add_last(new qvInteriorStyle(qvINTERIOR_SOLID));
    surface->add_last(new qvNurbSurf(new csTrimmedSurf(std::make_unique<csNurbSurf>(
                                         2, 2, 2, 2, plate, plate_knots, plate_knots)),
                                     1));
    const struct Case {
        qvClientStructure* root;
        giPoint2 at;
        int hits;
    } cases[] = {
        {curve, {100, 50}, 1},    {curve, {60, 50}, 1},     {curve, {100, 80}, 0},
        {surface, {140, 140}, 1}, {surface, {155, 125}, 1}, {surface, {100, 100}, 0},
    };
    for (const Case& c : cases) {
        int count = -1;
        // A miss returns a null list, and deleting null does nothing.
        delete pick_all(c.root, {c.at.x - 2, c.at.y - 2, c.at.x + 2, c.at.y + 2}, count);
        EXPECT_EQ(count, c.hits) << (c.root == curve ? "curve " : "surface ") << c.at.x << ", "
                                 << c.at.y;
    }
}

TEST_F(GLPicking, MarkersAndAnnotationTextAreHitWhereTheyAreDrawn) {
    qvClientStructure* markers = structure();
    markers->add_last(new qvMarkers(giPoint3(50, 50, 0)));
    qvClientStructure* text = structure();
    // Drawn away from its reference point, by its offset in the view.
    text->add_last(new qvAnnotationText(giPoint3(-50, -50, 0), giPoint3(0.1, 0.1, 0), "qvs"));
    for (const bool perspective : {false, true}) {
        if (perspective)
            PickingNetwork::in_perspective(*camera);
        for (qvClientStructure* root : {markers, text}) {
            // The place is measured from a drawn frame instead of computed, so the pick is held to
            // what is really on the screen in each projection.
            const giPoint2 drawn = centre_of_drawing(*renderer, root);
            // Also fails when the frame lit nothing, as the centre is then not a number.
            ASSERT_LT(drawn.x, pixels) << perspective;
            // Points on the plane z = 0 are seen in perspective where they are in parallel.
            const giPoint2 reference = root == markers ? giPoint2(150, 150) : giPoint2(50, 50);
            for (const auto& [at, hit] :
                 std::vector<std::pair<giPoint2, bool>>{{drawn, true}, {{100, 100}, false}}) {
                int count = -1;
                delete pick_all(root, {at.x - 2, at.y - 2, at.x + 2, at.y + 2}, count);
                EXPECT_EQ(count, hit ? 1 : 0) << at.x << ", " << at.y << " " << perspective;
            }
            if (root == text) {
                // The text must be drawn well away from its reference point, or the miss expected
                // there would prove nothing.
                EXPECT_GT(std::hypot(drawn.x - reference.x, drawn.y - reference.y), 8);
                int count = -1;
                delete pick_all(
                    root, {reference.x - 2, reference.y - 2, reference.x + 2, reference.y + 2},
                    count);
                EXPECT_EQ(count, 0) << perspective;
            }
        }
    }
}

} // namespace

namespace {

TEST_F(GLPicking, PartsDrawnThroughAnInsetsCameraAreCulledAsThatCameraSeesThem) {
    // The second camera sees the same world through the top right quarter of the window.
    add_inset(*renderer);
    // The part is tried with and without a zone, the box given for its extent; the pick must be
    // the same either way.
    for (const bool zoned : {false, true}) {
        qvClientStructure* part = structure();
        part->add_last(new qvTriangleBlock(
            new giTriBlock({{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}}, {{0, 1, 2}}), 1));
        if (zoned)
            part->zone(giBox3(-10, -10, 0, 10, 10, 0));
        qvClientStructure* root = structure();
        // Precedes the call so that the part is drawn through the second camera. It also takes
        // position 0 in the root, which is why the expected path goes through element 1.
        root->add_last(new qvCameraIndex(1));
        root->add_last(new qvStructureCall(part));
        // Pixel (147.5, 147.5): world (-2.5, -2.5) in the inset, (47.5, 47.5) in the first camera.
        const Square box{146.5, 146.5, 148.5, 148.5};
        // The aperture's place in the first camera is far outside the part, which reaches only 10
        // units from the origin. Culling by that camera would lose the hit, so the count must stay
        // at 1 with culling on.
        for (const qvCullingMode culling :
             {qvCULLING_DRAW_MODE_DISABLED, qvCULLING_DRAW_MODE_ENABLED}) {
            renderer->set_culling_mode(culling);
            int count = 0;
            // Owned here, so the list is freed even if the assertion below leaves the test early.
            std::unique_ptr<qvPickPathList> list(pick_all(root, box, count));
            ASSERT_EQ(count, 1) << zoned << " " << int(culling);
            const qvPickPath& path = *static_cast<const qvPickPath*>(list->element(0));
            EXPECT_EQ(describe(levels_of(path)), describe({{root, 1, 0}, {part, 0, 0}}));
        }
    }
}

} // namespace
