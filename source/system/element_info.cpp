// What the system says of single elements: the words beside each element in a detailed structure
// dump, and the check of the memory that a triangle block takes.

#include <qvs/system/system.h>

#include <qvs/element/control_elements.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/tblock/triangle_block.h>

#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

namespace {

/// Describes the element as an `Element`. An application's class that gives itself one of the
/// library's type codes is described as nothing.
template <class Element, class Describe>
void describe_as(std::ostream& out, const qvGraphicalElement& element, Describe describe) {
    // The type code is only a number that the class reports, so the cast decides whether it really
    // is an `Element`. When it is not, the stream is left untouched.
    if (const auto* known = dynamic_cast<const Element*>(&element))
        describe(out, *known);
}

void describe_colour(std::ostream& out, const gsColour& colour) {
    // An indexed colour is written as one number, any other as its three components with blanks
    // between them, so a reader of the dump can tell the two by the count of numbers.
    if (colour.type() == qvINDEX_COLOUR) {
        out << colour.index();
        return;
    }
    double rgb[3] = {};
    colour.rgb(rgb);
    out << rgb[0] << ' ' << rgb[1] << ' ' << rgb[2];
}

template <class Polyline>
void describe_points(std::ostream& out, const Polyline& polyline) {
    out << "npoints " << polyline.num_points();
}

// The type code picks the class to try and `describe_as` confirms it before a member of that class
// is called. A type without a case writes nothing, so its text is empty.
void describe(std::ostream& out, const qvGraphicalElement& element) {
    switch (element.type()) {
    case qvLINE_COLOUR:
    case qvTEXT_COLOUR:
    case qvMARKER_COLOUR:
    case qvSURF_COLOUR:
    case qvBACK_FACE_SURF_COLOUR:
        return describe_as<gsColour>(out, element, describe_colour);
    case qvLINE_WIDTH:
        return describe_as<qvLineWidth>(out, element, [](std::ostream& out, const auto& width) {
            out << width.line_width() << ' ' << width.line_width_units();
        });
    case qvPOLYLINE:
        return describe_as<qvPolyline>(out, element, describe_points<qvPolyline>);
    case qvPOLYLINE3:
        return describe_as<qvPolyline3>(out, element, describe_points<qvPolyline3>);
    case qvTRIANGLE_BLOCK:
        return describe_as<qvTriangleBlock>(out, element, [](std::ostream& out, const auto& block) {
            out << "nnodes " << block.num_nodes() << " ntriangles " << block.num_triangles();
        });
    case qvLABEL:
        return describe_as<qvLabel>(
            out, element, [](std::ostream& out, const auto& label) { out << label.value(); });
    case qvLOCK_ATTRIBUTE:
        return describe_as<qvLockAttribute>(
            out, element, [](std::ostream& out, const auto& lock) { out << lock.locked_type(); });
    case qvAPPLICATION_DATA:
        return describe_as<qvApplicationData>(
            out, element, [](std::ostream& out, const auto& data) { out << data.owner(); });
    case qvAPP_ELEMENT:
        // An application's own class is unknown here, so no cast is tried and the name of its
        // run-time type is all that is written.
        out << element.ut_dynamic_type().name();
        return;
    default:
        return;
    }
}

} // namespace

void qvS::get_element_info(const qvGraphicalElement& element, utString& text) {
    std::ostringstream out;
    // The classic locale keeps the text the same whatever the global locale is: 1234.5 is never
    // written as 1.234,5.
    out.imbue(std::locale::classic());
    describe(out, element);
    text = out.str();
}

int qvS::invalid(const qvTriangleBlock& block) {
    // The check runs only while the assert flag is set; with the flag off a block passes
    // unexamined.
    return assert_triangle_block_validity() ? excess_memory_use(block) : 0;
}

// Returns 1 when the node array has more capacity than the power of 2 worked out below, or when
// the block lacks its nodes or its triangles, and 0 otherwise.
int qvS::excess_memory_use(const qvTriangleBlock& block) {
    const giTriBlock& mesh = *block.triangle_block();
    const giBoxArrPoint3* nodes = mesh.get<giNodeXYZ>();
    if (!nodes || !mesh.get<giTriNodes>())
        return 1;
    const int count = nodes->size(), capacity = nodes->capacity();
    // An empty array and a full one are both accepted before any logarithm is taken, so the
    // capacity is at least 2 from here on.
    if (count <= 0 || count >= capacity)
        return 0;
    // The power of 2 nearest the capacity, lowered while half of it still holds the nodes.
    int power = static_cast<int>(std::log(capacity) / std::log(2.0) + 0.5);
    // The shift is done in 64 bits because a capacity near the largest int rounds to power 31, and
    // 2^31 does not fit an int.
    const auto two_to = [](int power) { return std::int64_t{1} << power; };
    // With 5 nodes and a capacity of 12, the logarithm 3.58 rounds to power 4. Half of 16 still
    // holds 5 nodes, so the power drops to 3; half of 8 does not, so it stays there. 8 is less
    // than 12 and the result is 1. A capacity of 8 would give 0.
    while (power > 0 && two_to(power - 1) >= count)
        --power;
    return two_to(power) < capacity;
}
