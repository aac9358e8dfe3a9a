/*
 * Wraps a triangle mesh as a primitive that owns its giTriBlock and answers for its boxes, face
 * normals and printed form. Face normals are made on demand and kept in the feature pool together
 * with the mesh generation they belong to. An edit that moves the generation on makes the next
 * request replace them. The display list belongs to the object too and goes with it.
 */
#include <qvs/tblock/triangle_block.h>

#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/window/displist.h>

#include <string_view>

namespace {

// Lengths up to this count as nothing; tri_normal then answers with default_normal, so its callers
// always get a usable direction.
constexpr double degenerate = 1e-15;
const giVector3 default_normal(0, 0, 1);

/// Dumps one feature of the mesh, if it has it: a frame with the count and a line for each entry,
/// and after it the feature's box where it keeps one.
template <class Key, class Entry>
void print_feature(std::ostream& out, const giTriBlock& block, std::string_view name,
                   std::string_view noun, std::string_view box_label, Entry print_entry) {
    const typename Key::Data* const data = block.get<Key>();
    if (!data)
        return;
    {
        // The inner braces end the frame before the box is written, which puts the box line
        // outside it.
        const qvPrintFrame frame(out, name);
        out << "Total of " << data->size() << noun << '\n';
        for (int i = 0; i < data->size(); ++i)
            print_entry(out, i, (*data)[i]);
    }
    // Decided at compile time, so a container without get_box still compiles here and simply
    // prints no box.
    if constexpr (requires { data->get_box(); })
        out << box_label << data->get_box() << '\n';
}

} // namespace

// Both features are checked out even for counts of zero, so the block has them from the start. New
// nodes lie at the origin, while the triangles are given no node numbers here and need filling in.
// The last argument is not used.
qvTriangleBlock::qvTriangleBlock(int nnodes, int ntriangles, int)
    : the_block(std::make_unique<giTriBlock>()) {
    giBoxArrPoint3& nodes = the_block->check_out<giNodeXYZ>();
    giTriArr& triangles = the_block->check_out<giTriNodes>();
    if (nnodes > 0)
        nodes.resize(nodes.size() + nnodes, giPoint3(0, 0, 0));
    if (ntriangles > 0)
        triangles.resize(triangles.size() + ntriangles);
}

// The mesh is copied in full, so edits to one block do not reach the other. The display list is
// not taken over, because each destructor deletes its own, and the copy makes its own face normals
// when asked.
qvTriangleBlock::qvTriangleBlock(const qvTriangleBlock& other)
    : qvPrimitiveOf(other), the_block(std::make_unique<giTriBlock>(utCOPY, *other.the_block)),
      the_displist_enabled(other.the_displist_enabled) {}

qvTriangleBlock::~qvTriangleBlock() {
    delete_displist();
}

void qvTriangleBlock::delete_displist() const {
    jx_delete_displist(&the_displist);
}

void qvTriangleBlock::repage_tri_block() {
    gi_repage_tri_block(*the_block);
}

// Uses the box of the node array, so nodes that no triangle refers to count as well.
giBox3 qvTriangleBlock::bounding_box() const {
    return the_block->nodes().get_box();
}

// Goes through the nodes because transforming the finished box would give a looser fit. A diamond
// with corners one unit from the centre, turned by 45 degrees, fits in plus or minus 0.71, while
// its turned box would need 1.41.
giBox3 qvTriangleBlock::bounding_box_with_xform(const giXform3& xform) const {
    giBox3 box;
    for (const giPoint3& node : the_block->nodes())
        box.merge(xform * node);
    return box;
}

// An index out of range and a triangle without area both give the default normal. Node numbers
// inside the triangle are not checked.
giVector3 qvTriangleBlock::tri_normal(int index) const {
    if (index < 0 || index >= num_triangles())
        return default_normal;
    const giTriangle& triangle = the_block->triangles()[index];
    const giBoxArrPoint3& nodes = the_block->nodes();
    const giVector3 e1 = nodes[triangle[1]] - nodes[triangle[0]];
    const giVector3 e2 = nodes[triangle[2]] - nodes[triangle[0]];
    if (e1.is_zero(degenerate) || e2.is_zero(degenerate))
        return default_normal;
    const giVector3 normal = cross(e1, e2);
    return normal.length() > degenerate ? normal.unit() : default_normal;
}

const gsQuantizedVectors3* qvTriangleBlock::tri_normals() const {
    return tri_normals(the_block->generation());
}

// Returns a set that matches the given generation, or null if the mesh has no triangles and none
// is held. The pool owns the set and a later call may replace it, so the pointer should not be
// kept across edits.
const gsQuantizedVectors3* qvTriangleBlock::tri_normals(std::uint64_t generation) const {
    const int count = num_triangles();
    const gsQuantizedVectors3* const held = the_feature_pool.tri_normals();
    if (held) {
        const std::uint64_t made_for = the_feature_pool.tri_normals_generation();
        // A set stored from outside stands for the mesh as it is now, until the next edit.
        if (made_for == 0 && held->size() == count)
            the_feature_pool.tri_normals_generation(generation);
        else if (made_for != generation || held->size() != count)
            the_feature_pool.tri_normals(nullptr);
    }
    // Asks the pool again, because held may point to a set that was just dropped.
    if (count > 0 && !the_feature_pool.tri_normals()) {
        auto normals = std::make_unique<gsQuantizedVectors3>(giAngle(giAngleDegrees, 0.25), count);
        // Every triangle adds one entry, even one without area, so entry i belongs to triangle i
        // and the size matches count in later checks.
        for (int i = 0; i < count; ++i)
            normals->append(tri_normal(i));
        // The pool takes over the pointer here, and the generation stored with it is what the next
        // call compares.
        the_feature_pool.tri_normals(normals.release(), generation);
    }
    return the_feature_pool.tri_normals();
}

void qvTriangleBlock::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvTriangleBlock", *this);
    // The address always appears, but the mesh itself, a line for every entry, only in verbose
    // printing.
    frame.field("  tblock ", static_cast<const void*>(the_block.get()));
    if (qvSprint_verbose())
        print_mesh(out);
    frame.field("  purge ", purge())
        .line("the_displist_enabled ", the_displist_enabled)
        .line("the_displist ", static_cast<const void*>(the_displist));
}

// Features print in this fixed order, and one that the mesh lacks leaves no trace in the output.
void qvTriangleBlock::print_mesh(std::ostream& out) const {
    const qvPrintFrame frame(out, "giTriBlock");
    const giTriBlock& block = *the_block;
    print_feature<giNodeXYZ>(out, block, "giNodeXYZ", " nodes", "Node bounding box is ",
                             [](std::ostream& out, int i, const giPoint3& node) {
                                 out << "Node " << i << " is " << node << '\n';
                             });
    print_feature<giTriNodes>(out, block, "giTriNodes", " triangles", {},
                              [](std::ostream& out, int i, const giTriangle& t) {
                                  out << "Triangle " << i << " has nodes " << t[0] << ' ' << t[1]
                                      << ' ' << t[2] << " \n";
                              });
    print_feature<giNodeNorm>(out, block, "giNodeNorm", " normals", {},
                              [](std::ostream& out, int i, const giVector3& normal) {
                                  out << "Normal " << i << " is " << normal << '\n';
                              });
    print_feature<giNodeTU>(out, block, "giNodeTU", " tu values", "tu bounding box is ",
                            [](std::ostream& out, int i, const giPoint2& tu) {
                                out << "tu " << i << " is " << tu << '\n';
                            });
    print_feature<gsNodeColour>(out, block, "gsNodeColour", " colours", {},
                                [](std::ostream& out, int i, const gsRGBColour& colour) {
                                    out << "Colour " << i << " is ";
                                    colour.print(out);
                                });
    print_feature<giNodeCurv>(out, block, "giNodeCurv", " curv values", "curv bounding box is ",
                              [](std::ostream& out, int i, const giPoint2& curvature) {
                                  out << "curv " << i << " is " << curvature << '\n';
                              });
    print_feature<giNodeArc>(out, block, "giNodeArc", " arc values", "arc bounding box is ",
                             [](std::ostream& out, int i, const giPoint2& arc) {
                                 out << "arc " << i << " is " << arc << '\n';
                             });
}
