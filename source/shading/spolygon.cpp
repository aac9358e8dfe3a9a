/*
 * Builds, copies and prints polygons whose vertices keep their fields in an array indexed by
 * qvSPolygonMask enumerators. A polygon carries one mask for all its vertices: printing walks it
 * once to name the set fields, then again for each vertex to show their values. A vertex printed
 * on its own has no mask to consult, so it writes its fields in fixed groups.
 */
#include <qvs/shading/spolygon.h>

#include <qvs/base/print.h>

#include "base/enum_table.h"

#include <algorithm>

QV_ENUM_TABLE(qvSPolygonMask, qvSPOLYGON_MASK_SX, qvSPOLYGON_MASK_SY, qvSPOLYGON_MASK_SZ,
              qvSPOLYGON_MASK_SW, qvSPOLYGON_MASK_X, qvSPOLYGON_MASK_Y, qvSPOLYGON_MASK_Z,
              qvSPOLYGON_MASK_S, qvSPOLYGON_MASK_T, qvSPOLYGON_MASK_Q, qvSPOLYGON_MASK_R,
              qvSPOLYGON_MASK_G, qvSPOLYGON_MASK_B, qvSPOLYGON_MASK_NX, qvSPOLYGON_MASK_NY,
              qvSPOLYGON_MASK_NZ);

std::ostream& operator<<(std::ostream& out, const qvSPolygonMask& field) {
    return out << qvSPolygonMask_table.name(field, "ERROR : qvSPolygonMask unknown");
}

gsSPolygonVertex::gsSPolygonVertex(int init) {
    // The homogeneous components start at one, so that dividing by them leaves a position
    // unchanged.
    if (init)
        the_fields[qvSPOLYGON_MASK_SW] = the_fields[qvSPOLYGON_MASK_Q] = 1.0;
}

namespace {

struct FieldGroup {
    const char* label;
    qvSPolygonMask first, last;
};

// Both ends are inclusive and printing steps through the integers between them, so a group relies
// on its enumerators being consecutive: S to Q takes in T.
constexpr FieldGroup vertex_groups[] = {
    {"screen space is ", qvSPOLYGON_MASK_SX, qvSPOLYGON_MASK_SW},
    {"world space is ", qvSPOLYGON_MASK_X, qvSPOLYGON_MASK_Z},
    {"texture position is ", qvSPOLYGON_MASK_S, qvSPOLYGON_MASK_Q},
    {"rgb colour is ", qvSPOLYGON_MASK_R, qvSPOLYGON_MASK_B},
    {"world space normal is ", qvSPOLYGON_MASK_NX, qvSPOLYGON_MASK_NZ},
};

/// The fields whose bits the mask sets, in storage order.
template <class Visit>
void for_each_masked(int mask, Visit visit) {
    // An enumerator added after NZ would be passed over until this bound moves.
    for (int field = qvSPOLYGON_MASK_SX; field <= qvSPOLYGON_MASK_NZ; ++field) {
        if (mask & gsSPolygon::imask(qvSPolygonMask(field)))
            visit(qvSPolygonMask(field));
    }
}

} // namespace

void gsSPolygonVertex::print(std::ostream& out) const {
    out << "gsSPolygonVertex\n";
    for (const FieldGroup& group : vertex_groups) {
        if (qvSprint_verbose())
            out << group.label;
        out << '<';
        for (int field = group.first; field <= group.last; ++field)
            out << the_fields[field];
        out << ">\n";
    }
    out << '}';
}

std::ostream& operator<<(std::ostream& out, const gsSPolygonVertex& vertex) {
    vertex.print(out);
    return out;
}

// A count out of range is clamped, not refused: -3 gives an empty polygon, and anything above
// max_vertices gives max_vertices, which keeps the loops over the_count inside the array.
gsSPolygon::gsSPolygon(int n, int init) : the_count(std::clamp(n, 0, max_vertices)) {
    if (init)
        std::fill_n(the_vertices, the_count, gsSPolygonVertex(1));
}

gsSPolygon::gsSPolygon(const gsSPolygon& other)
    : the_count(other.the_count), the_mask(other.the_mask) {
    // Slots past the count are not copied; printing stops at the count too.
    std::copy_n(other.the_vertices, the_count, the_vertices);
}

void gsSPolygon::print(std::ostream& out) const {
    out << "gsSPolygon\n"
        << "total of " << the_count << " vertices\n"
        << "interpolation mask is \n";
    for_each_masked(the_mask, [&](qvSPolygonMask field) { out << "mask " << field << " set\n"; });
    for (int i = 0; i < the_count; ++i) {
        out << "vertex " << i << " {\n";
        for_each_masked(the_mask, [&](qvSPolygonMask field) {
            out << "  mask " << field << " has value " << the_vertices[i][field] << '\n';
        });
        out << "}\n";
    }
    out << "}\n";
}

std::ostream& operator<<(std::ostream& out, const gsSPolygon& polygon) {
    polygon.print(out);
    return out;
}
