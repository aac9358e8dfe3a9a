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

void describe_colour(std::ostream& out, const gsColour& colour) {
    if (colour.type() == qvINDEX_COLOUR) {
        out << colour.index();
        return;
    }
    double rgb[3] = {};
    colour.rgb(rgb);
    out << rgb[0] << ' ' << rgb[1] << ' ' << rgb[2];
}

void describe(std::ostream& out, const qvGraphicalElement& element) {
    switch (element.type()) {
    case qvLINE_COLOUR:
    case qvTEXT_COLOUR:
    case qvMARKER_COLOUR:
    case qvSURF_COLOUR:
    case qvBACK_FACE_SURF_COLOUR:
        describe_colour(out, dynamic_cast<const gsColour&>(element));
        break;
    case qvLINE_WIDTH: {
        const auto& width = static_cast<const qvLineWidth&>(element);
        out << width.line_width() << ' ' << width.line_width_units();
        break;
    }
    case qvPOLYLINE:
        out << "npoints " << static_cast<const qvPolyline&>(element).num_points();
        break;
    case qvPOLYLINE3:
        out << "npoints " << static_cast<const qvPolyline3&>(element).num_points();
        break;
    case qvTRIANGLE_BLOCK: {
        const auto& block = static_cast<const qvTriangleBlock&>(element);
        out << "nnodes " << block.num_nodes() << " ntriangles " << block.num_triangles();
        break;
    }
    case qvLABEL:
        out << static_cast<const qvLabel&>(element).value();
        break;
    case qvLOCK_ATTRIBUTE:
        out << static_cast<const qvLockAttribute&>(element).locked_type();
        break;
    case qvAPPLICATION_DATA:
        out << static_cast<const qvApplicationData&>(element).owner();
        break;
    case qvAPP_ELEMENT:
        out << element.ut_dynamic_type().name();
        break;
    default:
        break;
    }
}

} // namespace

void qvS::get_element_info(const qvGraphicalElement& element, utString& text) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    describe(out, element);
    text = out.str();
}

int qvS::invalid(const qvTriangleBlock& block) {
    return assert_triangle_block_validity() ? excess_memory_use(block) : 0;
}

int qvS::excess_memory_use(const qvTriangleBlock& block) {
    const giTriBlock& mesh = *block.triangle_block();
    const giBoxArrPoint3* nodes = mesh.get<giNodeXYZ>();
    if (!nodes || !mesh.get<giTriNodes>())
        return 1;
    const int count = nodes->size(), capacity = nodes->capacity();
    if (count <= 0 || count >= capacity)
        return 0;
    // The power of 2 nearest the capacity, lowered while half of it still holds the nodes.
    int power = static_cast<int>(std::log(capacity) / std::log(2.0) + 0.5);
    const auto two_to = [](int power) { return std::int64_t{1} << power; };
    while (power > 0 && two_to(power - 1) >= count)
        --power;
    return two_to(power) < capacity;
}
