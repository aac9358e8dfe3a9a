/*
 * Checks how texture coordinates are stored, generated for a block, and kept in a cache for reuse.
 * CountingGen counts the nodes it is asked for and CountingStep the coordinates it moves, so the
 * tests can tell how often work was done as well as what came out. generate wraps one generation
 * in a Generating run, while reused asks a gsTexCoordsCache first and generates and stores on a
 * miss.
 */
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/contour_generators.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture_utils.h>

#include "support/generating.h"
#include "support/geometry.h"
#include "support/meshes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <sstream>

namespace {

using testing::UnorderedElementsAreArray;

/// s, t, r = the node's x, y, z, or nothing for the nodes in `holes`; counts the nodes it is
/// asked for. It reports the kind given, so as to stand for any generator.
template <qvTextureCoordGenType Kind>
class CountingGen : public qvTextureCoordGenOf<CountingGen<Kind>, Kind> {
public:
    // The value of depends is what depends_on_model_xform returns; with 0 the cache reuses
    // coordinates under any model transform.
    CountingGen(qvTextureXform* xform, int unit, intcoSet holes = {}, int depends = 1)
        : qvTextureCoordGenOf<CountingGen<Kind>, Kind>(new qvTriFeatureXYZ, xform, unit),
          the_holes(std::move(holes)), the_depends(depends) {}
    // The plain copy constructor is private, so code outside has to copy with the utCopy tag.
    CountingGen(utCopy, const CountingGen& other) : CountingGen(other) {}

    int depends_on_model_xform() const override { return the_depends; }
    /// Shared by the copies, as the cache keeps a copy.
    static inline int calls = 0;
    // Takes part in equality, so changing it makes a generator differ from the copy that the cache
    // took earlier.
    double offset = 0;

protected:
    // Returns 0 and leaves str alone for a hole. The call is counted before that test, so holes
    // count too.
    int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const override {
        ++calls;
        if (the_holes.contains(node))
            return 0;
        str = {vertex[qvSPOLYGON_MASK_X] + offset, vertex[qvSPOLYGON_MASK_Y],
               vertex[qvSPOLYGON_MASK_Z]};
        return 1;
    }

private:
    CountingGen(const CountingGen&) = default;
    // Holes and depends are left out, so generators that differ just in those compare equal. A
    // generator of another kind gives null and ends the comparison first.
    int are_equal(const qvGraphicalAttribute& other) const override {
        const auto* that = this->template same_kind<CountingGen>(other, Kind);
        return that && this->texture_coord_gen_equal(*that) && that->offset == offset;
    }

    intcoSet the_holes;
    int the_depends;
};

using PlaneLike = CountingGen<qvCOORD_GEN_TYPE_PLANE>;
using WrapLike = CountingGen<qvCOORD_GEN_TYPE_WRAP>;

/// s = s + 1 and t = 2 t, counting its calls; an s of 100 becomes the most negative double,
/// and the most negative double becomes 0.
class CountingStep : public qvTextureXformComp {
public:
    // The reported type does not describe the arithmetic below, which is the class's own.
    qvTextureXformCompType type() const override { return qvXFORM_COMP_TYPE_ACOS; }
    void transform(giPoint2& st) const override {
        ++calls;
        const double s = st.x == 100 ? -DBL_MAX : st.x == -DBL_MAX ? 0 : st.x + 1;
        st = {s, 2 * st.y};
    }
    // Mutable, because transform is const and still has to count.
    mutable int calls = 0;
};

struct Steps {
    qvHandle<qvTextureXform> xform{new qvTextureXform};
    // Kept as a plain pointer to read the count later; the transform it is added to is held by the
    // handle beside it.
    CountingStep* step = new CountingStep;
    Steps() { xform->add_last(step); }
};

// Components the coordinates do not hold read as 0.
giPoint3 coordinate(const gsTexCoords& coords, int i) {
    giPoint3 str;
    coords.get(i, str);
    return str;
}

/// Generates the coordinates of a block, as a driver does between begin and end.
void generate(qvTextureCoordGen& gen, int dimensions, const giTriBlock& block,
              gsTexCoords& coords) {
    // The run needs a name: an unnamed temporary would end before the next line generates
    // anything.
    const Generating run(gen, block);
    gsTextureUtils::generate_texture(gen, dimensions, block, coords);
}

TEST(TexCoords, HoldOneToThreeComponentsAsFloats) {
    const gsTexCoords points(giBoxArrPoint2{{1, 2}, {3, 4}, {5.5, -6}});
    EXPECT_EQ(points.num_dimensions(), 2);
    EXPECT_EQ(points.num_points(), 3);
    EXPECT_THAT(coordinate(points, 2), IsNear(giPoint3(5.5, -6, 0)));
    giBoxArrPoint2 back;
    points.get_2d(back);
    EXPECT_EQ(back, (giBoxArrPoint2{{1, 2}, {3, 4}, {5.5, -6}}));

    gsTexCoords one;
    EXPECT_FALSE(one.initialized());
    // The number of dimensions comes first, then the number of points.
    one.initialise(1, 2);
    one.set(0, {0.1, 7, 8});
    one.set(1, {DBL_MAX, 7, 8});
    EXPECT_TRUE(one.initialized());
    // Stored as float, so the value to compare with is 0.1F; the double 0.1 would differ.
    EXPECT_EQ(coordinate(one, 0).x, 0.1F);
    EXPECT_EQ(coordinate(one, 0).y, 0) << "no t to keep";
    // DBL_MAX is beyond the range of a float and reads back as infinity.
    EXPECT_EQ(coordinate(one, 1).x, INFINITY);
    giBoxArrPoint2 pairs;
    one.get_2d(pairs);
    EXPECT_EQ(pairs[0], giPoint2(0.1F, 0));

    gsTexCoords three;
    three.initialise(3, 1);
    three.set(0, {0.5, -0.25, -DBL_MAX});
    EXPECT_EQ(coordinate(three, 0), giPoint3(0.5, -0.25, -INFINITY));
    std::ostringstream text;
    three.print(text);
    EXPECT_EQ(text.str(), "gsTexCoords {\nthe_num_points: 1\nthe_num_dimensions: 3\n"
                          "  0 0.5 -0.25 -inf\n}\n");
}

TEST(TexCoords, CopyTheirSpannersAndBitangents) {
    gsTexCoords coords(giBoxArrPoint2{{1, 2}});
    coords.spanners(new intcoSet{4, 9});
    auto* bi_tangents = new gsBiTangents(1);
    bi_tangents->set(0, {1, 0, 0}, 1);
    // This pointer is good until the next call replaces what it points to. The copy made there is
    // complete before the call starts, so it does not read deleted data.
    coords.set_bi_tangents(bi_tangents);
    // Replacing deletes the bitangents held before.
    coords.set_bi_tangents(new gsBiTangents(utCOPY, *bi_tangents));
    coords.from_triangles(1);

    const gsTexCoords copy(utCOPY, coords);
    ASSERT_NE(copy.spanners(), nullptr);
    // The copy has its own set with equal contents, and the same holds for the bitangents below.
    EXPECT_NE(copy.spanners(), coords.spanners());
    EXPECT_EQ(*copy.spanners(), (intcoSet{4, 9}));
    ASSERT_NE(copy.bi_tangents(), nullptr);
    EXPECT_NE(copy.bi_tangents(), coords.bi_tangents());
    EXPECT_THAT(copy.bi_tangents()->get(0), IsNear(giVector3(1, 0, 0)));
    EXPECT_EQ(copy.from_triangles(), 1);
    EXPECT_EQ(coordinate(copy, 0), giPoint3(1, 2, 0));
}

/// A ring of quads around the z axis, of nodes at angles 10, 50, ... 330 degrees: only the quad
/// from 330 to 10 degrees crosses the seam.
TEST(TextureUtils, MarkTheTrianglesAcrossACylindersSeam) {
    giTriBlock ring;
    const int sides = 9;
    for (int i = 0; i < sides; ++i) {
        // Node 2i lies below and node 2i + 1 above, both at 10 + 40i degrees.
        const double a = (10 + 40 * i) * giPI / 180;
        ring.add_node({std::cos(a), std::sin(a), 0});
        ring.add_node({std::cos(a), std::sin(a), 1});
    }
    for (int i = 0; i < sides; ++i) {
        // The remainder closes the ring: for i = 8, a is 16 and b is 0.
        const int a = 2 * i, b = 2 * ((i + 1) % sides);
        ring.add_triangle(a, b, b + 1);
        ring.add_triangle(a, b + 1, a + 1);
    }
    const Steps steps;
    qvTextureCoordGenCylinder cylinder({}, 1, steps.xform.get(), 0);
    gsTexCoords coords;
    generate(cylinder, 3, ring, coords);
    ASSERT_NE(coords.spanners(), nullptr);
    // Quad i makes triangles 2i and 2i + 1, so the last quad's are 16 and 17.
    EXPECT_EQ(*coords.spanners(), (intcoSet{2 * sides - 2, 2 * sides - 1}));
    // The seam is found before the transform, which then moves every coordinate once.
    EXPECT_EQ(steps.step->calls, 2 * sides);
    // Node 3 is the upper one at 50 degrees. The step adds 1 to s and doubles t from 1 to 2, while
    // r stays.
    EXPECT_THAT(coordinate(coords, 3), IsNear(giPoint3(50.0 / 360 + 1, 2, 1), 1e-6));
}

TEST(TextureUtils, MakeSpannersOfTrianglesTouchingNodesWithoutCoordinates) {
    const giTriBlock grid = grid_mesh(2, 1);
    // Nodes 0 1 2 below and 3 4 5 above; node 4 lies in three of the four triangles.
    for (const bool wrap : {false, true}) {
        // New steps for each round, so that the count starts at 0.
        const Steps steps;
        std::unique_ptr<qvTextureCoordGen> gen;
        if (wrap)
            gen = std::make_unique<WrapLike>(steps.xform.get(), 0, intcoSet{4});
        else
            gen = std::make_unique<PlaneLike>(steps.xform.get(), 0, intcoSet{4});
        gsTexCoords coords;
        generate(*gen, 2, grid, coords);
        ASSERT_NE(coords.spanners(), nullptr) << wrap;
        intcoSet expected;
        // The expected triangles are found from their corners, so the test does not depend on
        // which diagonal the mesh uses.
        for (int k = 0; k < grid.num_triangles(); ++k) {
            const giTriangle& triangle = grid.triangles()[k];
            if (std::find(triangle.begin(), triangle.end(), 4) != triangle.end())
                expected.add(k);
        }
        EXPECT_EQ(*coords.spanners(), expected) << wrap;
        // Whether moved before the spanners are found or after, each coordinate moves once; the
        // wrap generator's moves also the node without one.
        EXPECT_EQ(steps.step->calls, wrap ? 6 : 5);
        // The wrap generator's step moves the empty (0, 0) to (1, 0); the planar one leaves it at
        // 0.
        EXPECT_EQ(coordinate(coords, 4), wrap ? giPoint3(1, 0, 0) : giPoint3(0, 0, 0)) << wrap;
        // Node 5 is at (2, 1), which the step turns into (3, 2) for either kind.
        EXPECT_EQ(coordinate(coords, 5), giPoint3(3, 2, 0)) << wrap;
    }
    // Without holes a planar generator keeps no spanners.
    PlaneLike whole(nullptr, 0);
    gsTexCoords coords;
    generate(whole, 2, grid, coords);
    EXPECT_EQ(coords.spanners(), nullptr);
}

TEST(TextureUtils, KeepTheMarksOfCoordinatesWithoutValues) {
    // The first x makes the step yield the most negative double, the second is that value from the
    // start, and the third is an ordinary one for comparison.
    const giTriBlock block = nodes_at({{100, 1, 5}, {-DBL_MAX, 1, 5}, {2, 1, 5}});
    const Steps steps;
    PlaneLike gen(steps.xform.get(), 0);
    gsTexCoords coords;
    // Three dimensions, so that r is kept and its mark can be seen. Marks read as positive
    // infinity here, whereas set turns the most negative double into negative infinity.
    generate(gen, 3, block, coords);
    // A transformed s of the most negative double marks s and r.
    EXPECT_EQ(coordinate(coords, 0), giPoint3(INFINITY, 2, INFINITY));
    // A generated one marks r.
    EXPECT_EQ(coordinate(coords, 1), giPoint3(0, 2, INFINITY));
    // The ordinary node gets 2 + 1 and 2 * 1, and its r of 5 passes through unchanged.
    EXPECT_EQ(coordinate(coords, 2), giPoint3(3, 2, 5));
}

TEST(TextureUtils, GenerateFromTriangleNormals) {
    giTriBlock* cube = new giTriBlock(cube_mesh());
    const qvTriangleBlock block(cube, 1);
    // The planes pick out single components: s is the z of the normal and t its x.
    const double s_plane[] = {0, 0, 1, 0}, t_plane[] = {1, 0, 0, 0};
    const Steps steps;
    qvTextureCoordGen3V normals(new qvTriFeatureNorm, qvWORLD, s_plane, t_plane, steps.xform.get());
    gsTexCoords coords;
    {
        const Generating run(normals, *cube);
        gsTextureUtils::generate_texture_from_triangles(normals, 2, block, coords);
    }
    // One coordinate for each of the cube's 12 triangles, not one for each node.
    ASSERT_EQ(coords.num_points(), 12);
    for (int k = 0; k < 12; ++k) {
        const giVector3 n = block.tri_normal(k);
        // A normal of (0, 0, 1), for example, gives s = 1 + 1 and t = 0.
        EXPECT_THAT(coordinate(coords, k), IsNear(giPoint3(n.z + 1, 2 * n.x, 0), 1e-5)) << k;
    }
    EXPECT_EQ(steps.step->calls, 12);
}

/// Makes or reuses the coordinates of one unit, as the OpenGL driver does, and says which.
bool reused(gsTexCoordsCache& cache, qvTextureCoordGen& gen, const giTriBlock& block,
            const giXform3& model, int dimensions) {
    // A result other than null means the stored coordinates will do. The last argument, 0, asks
    // for coordinates per node; 1 asks for them per triangle.
    if (cache.reusable(gen.texture_unit(), gen, model, block.generation(), dimensions,
                       block.num_nodes(), 0))
        return true;
    auto* coords = new gsTexCoords;
    {
        const Generating run(gen, block, model);
        gsTextureUtils::generate_texture(gen, dimensions, block, *coords);
    }
    // The cache takes the new coordinates along with what they were made with: generator, model
    // transform and block generation. The next call compares against these.
    cache.initialise(gen.texture_unit(), coords, gen, model, block.generation());
    return false;
}

TEST(TexCoordsCache, ReusesCoordinatesUntilWhatTheyWereMadeWithChanges) {
    giTriBlock block = grid_mesh(1, 1);
    gsTexCoordsCache cache;
    PlaneLike unit0(nullptr, 0), unit1(nullptr, 1);
    const giXform3 model(giXformTranslate, 1, 2, 3);
    const giXform3 near(giXformTranslate, 1.0005, 2, 3), far(giXformTranslate, 1.01, 2, 3);

    // The count is static and outlives a test, so it is cleared before being compared.
    PlaneLike::calls = 0;
    EXPECT_FALSE(reused(cache, unit0, block, model, 2));
    // One call for each of the four nodes. The same total after two reuses shows that neither
    // asked for a node.
    EXPECT_EQ(PlaneLike::calls, 4);
    EXPECT_TRUE(reused(cache, unit0, block, model, 2));
    EXPECT_TRUE(reused(cache, unit0, block, near, 2)) << "within 0.001";
    EXPECT_EQ(PlaneLike::calls, 4);
    EXPECT_FALSE(reused(cache, unit0, block, model, 3)) << "another number of components";
    // The miss before stored three components in place of two, so asking for two again misses as
    // well.
    EXPECT_FALSE(reused(cache, unit0, block, model, 3 - 1));
    unit0.offset = 0.5;
    EXPECT_FALSE(reused(cache, unit0, block, model, 2)) << "an unequal generator";
    EXPECT_EQ(cache.coord_gen(0)->texture_coord_gen_type(), qvCOORD_GEN_TYPE_PLANE);
    EXPECT_NE(cache.coord_gen(0), &unit0) << "a copy is kept";

    // Each unit keeps the transform that its own coordinates were made with.
    EXPECT_FALSE(reused(cache, unit1, block, model, 2));
    // The x differs by 0.01, ten times the tolerance of 0.001.
    EXPECT_FALSE(reused(cache, unit0, block, far, 2));
    EXPECT_THAT(cache.get_modelling(1).translation(), IsNear(giVector3(1, 2, 3)));
    EXPECT_THAT(cache.get_modelling().translation(), IsNear(giVector3(1.01, 2, 3)))
        << "the latest made";
    // Unit 1 is still compared with its own transform, although the latest one made in the cache
    // already equals this one.
    EXPECT_FALSE(reused(cache, unit1, block, far, 2));
    // Remaking unit 1 has left the entry of unit 0 alone.
    EXPECT_TRUE(reused(cache, unit0, block, far, 2));

    // More nodes, or coordinates per triangle, cannot stand for these.
    block.add_node({5, 5, 5});
    EXPECT_FALSE(reused(cache, unit0, block, far, 2));
    // The same request with 0 at the end would be met; coordinates per node do not serve where
    // those per triangle are asked for.
    EXPECT_EQ(cache.reusable(0, unit0, far, block.generation(), 2, block.num_nodes(), 1), nullptr);

    // Nodes moved, however, through a member or through a span kept from before.
    EXPECT_TRUE(reused(cache, unit0, block, far, 2));
    const std::span<giPoint3> nodes = block.get<giNodeXYZ>()->edit();
    // Handing out the span counts as a change by itself, before anything is written through it.
    EXPECT_FALSE(reused(cache, unit0, block, far, 2));
    EXPECT_TRUE(reused(cache, unit0, block, far, 2)) << "a span handed out, but nothing changed";
    nodes[1].x += 0.25;
    EXPECT_FALSE(reused(cache, unit0, block, far, 2)) << "a node moved through the kept span";
    EXPECT_TRUE(reused(cache, unit0, block, far, 2));

    // A generator that does not depend on the model is reused under any transform.
    PlaneLike steady(nullptr, 2, {}, 0);
    EXPECT_FALSE(reused(cache, steady, block, model, 2));
    // Unit 2 was made under another transform, but its generator was given a depends of 0.
    EXPECT_TRUE(reused(cache, steady, block, far, 2));
}

TEST(TexCoordsCache, CopiesShareTheGeneratorsAndCopyTheRest) {
    gsTexCoordsCache cache;
    const PlaneLike first(nullptr, 4), second(nullptr, 4);
    auto* first_coords = new gsTexCoords(giBoxArrPoint2{{1, 1}});
    cache.initialise(4, first_coords, first, giXform3(), 1);
    auto* second_coords = new gsTexCoords(giBoxArrPoint2{{2, 2}});
    const giXform3 model(giXformScale, 2, 2, 2);
    // The same unit again, with other coordinates, transform and generation: the later entry
    // replaces the earlier one.
    cache.initialise(4, second_coords, second, model, 2);
    EXPECT_EQ(cache.coords(4), second_coords);
    qvTextureCoordGen* kept = cache.coord_gen(4);
    // The cache holds the one reference to its copy of the generator.
    EXPECT_EQ(kept->reference_count(), 1);
    // Unit 4 was filled without unit 3, which reads as null.
    EXPECT_EQ(cache.coords(3), nullptr);

    const gsTexCoordsCache copy(utCOPY, cache);
    EXPECT_EQ(copy.coord_gen(4), kept);
    // The copied cache points to the same generator and adds a reference, while the coordinates
    // below are duplicated.
    EXPECT_EQ(kept->reference_count(), 2);
    ASSERT_NE(copy.coords(4), nullptr);
    EXPECT_NE(copy.coords(4), second_coords);
    EXPECT_EQ(coordinate(*copy.coords(4), 0), giPoint3(2, 2, 0));
    // Compared with a tolerance of 0, so the transform is copied exactly.
    EXPECT_TRUE(equal(copy.get_modelling(4), model, 0));
}

TEST(TexCoordsCache, TravelsWithItsBlockAsAFeature) {
    giTriBlock block = grid_mesh(1, 1);
    const PlaneLike gen(nullptr, 0);
    block.check_out<gsNodeTexCoordsCache>().initialise(0, new gsTexCoords(giBoxArrPoint2{{3, 4}}),
                                                       gen, giXform3(), block.generation());
    // Copying the block copies its cache as well, by the same rule: new coordinates, shared
    // generator.
    const giTriBlock copy(utCOPY, block);
    const gsTexCoordsCache* copied = copy.get<gsNodeTexCoordsCache>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->coords(0), block.get<gsNodeTexCoordsCache>()->coords(0));
    EXPECT_EQ(copied->coord_gen(0), block.get<gsNodeTexCoordsCache>()->coord_gen(0));
    EXPECT_EQ(copied->coord_gen(0)->reference_count(), 2);
}

TEST(TextureUtils, GenerateThePointsOfPlanesAndParametersThroughTheirTransforms) {
    qvHandle<qvTextureXform> doubled(new qvTextureXform);
    doubled->add(new qvTextureXformComp3(giXform3(giXformScale, 2, 3, 1)));
    const giWorkplane3 xy(giORIGIN, {0, 0, 1}, {0, 1, 0});
    qvTextureCoordGenPlane plane(xy, 4, 8, doubled.get(), 0);
    // The parameter box runs from 1 to 3 and from 1 to 5, so (2, 4) maps to (2 - 1) / 2 = 0.5 and
    // (4 - 1) / 4 = 0.75.
    qvTextureCoordGenUV uv({1, 1, 3, 5}, nullptr, 0);
    const qvCamera camera;
    const giXform3 model;
    // s = 1 / 4 + 0.5 and t = 2 / 8 + 0.5, doubled and tripled; r = z is not transformed.
    EXPECT_THAT(gsTextureUtils::generate_texture_from_point({1, 2, 7}, camera, model, plane),
                IsNear(giPoint3(1.5, 2.25, 7)));
    // No Generating run is opened here; after the call the generator is idle again and can be used
    // for the next.
    EXPECT_EQ(plane.state(), qvTEXTURE_COORD_GEN_IDLE);
    EXPECT_THAT(gsTextureUtils::generate_texture_from_point({2, 4, 9}, camera, model, uv),
                IsNear(giPoint3(0.5, 0.75, 0)));
    // Generators of other features have no node to read.
    qvTextureCoordGenCylinder cylinder(xy, 1, nullptr, 0);
    qvTextureCoordGenSphere sphere(0);
    // An s of the most negative double is how the result tells that there is no coordinate.
    for (qvTextureCoordGen* other :
         {static_cast<qvTextureCoordGen*>(&cylinder), static_cast<qvTextureCoordGen*>(&sphere)})
        EXPECT_EQ(gsTextureUtils::generate_texture_from_point({1, 0, 0}, camera, model, *other).x,
                  -DBL_MAX);
}

} // namespace
