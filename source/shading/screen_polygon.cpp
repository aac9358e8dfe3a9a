/*
 * Stores the vertices of a polygon in screen space as plain arrays of doubles, indexed by the
 * field numbers of `qvSPolygonMask`. The same numbers, turned into bits by `imask`, make up the
 * polygon's mask of fields in use. Shading code reads positions, normals and colours as runs of
 * neighbouring fields, so the order of those numbers matters.
 */
#include <qvs/shading/screen_polygon.h>

#include "base/enum_table.h"

#include <qvs/base/print.h>

#include <algorithm>
#include <ostream>

QV_ENUM_TABLE(qvSPolygonMask, qvSPOLYGON_MASK_SX, qvSPOLYGON_MASK_SY, qvSPOLYGON_MASK_SZ,
              qvSPOLYGON_MASK_SW, qvSPOLYGON_MASK_X, qvSPOLYGON_MASK_Y, qvSPOLYGON_MASK_Z,
              qvSPOLYGON_MASK_S, qvSPOLYGON_MASK_T, qvSPOLYGON_MASK_Q, qvSPOLYGON_MASK_R,
              qvSPOLYGON_MASK_G, qvSPOLYGON_MASK_B, qvSPOLYGON_MASK_NX, qvSPOLYGON_MASK_NY,
              qvSPOLYGON_MASK_NZ);

std::ostream& operator<<(std::ostream& out, const qvSPolygonMask& field) {
    return out << qvSPolygonMask_table.name(field, "ERROR : qvSPolygonMask unknown");
}

// With `init` 0 the constructor sets no field, which saves time when the caller fills the vertex
// itself.
gsSPolygonVertex::gsSPolygonVertex(int init) {
    if (!init)
        return;
    std::fill_n(the_fields, field_count, 0.0);
    // The two divisors start at 1, so that dividing by them changes nothing.
    the_fields[qvSPOLYGON_MASK_SW] = 1.0;
    the_fields[qvSPOLYGON_MASK_Q] = 1.0;
}

void gsSPolygonVertex::print(std::ostream& out) const {
    const bool verbose = qvSprint_verbose();
    out << "gsSPolygonVertex\n";
    // Prints `count` fields in a row from `first`, so the members of each group must have
    // consecutive numbers.
    const auto group = [&](const char* label, int first, int count) {
        out << (verbose ? label : "") << '<';
        for (int field = first; field < first + count; ++field)
            out << the_fields[field];
        out << ">\n";
    };
    group("screen space is ", qvSPOLYGON_MASK_SX, 4);
    group("world space is ", qvSPOLYGON_MASK_X, 3);
    group("texture position is ", qvSPOLYGON_MASK_S, 3);
    group("rgb colour is ", qvSPOLYGON_MASK_R, 3);
    group("world space normal is ", qvSPOLYGON_MASK_NX, 3);
    out << '}';
}

std::ostream& operator<<(std::ostream& out, const gsSPolygonVertex& vertex) {
    vertex.print(out);
    return out;
}

// A count outside the fixed array is cut to fit: a negative one gives 0, one too large gives
// `capacity`.
gsSPolygon::gsSPolygon(int n, int init) : the_count(std::clamp(n, 0, capacity)) {
    if (init)
        std::fill_n(the_vertices, the_count, gsSPolygonVertex(1));
}

// Copies only the vertices in use, not the whole fixed array.
gsSPolygon::gsSPolygon(const gsSPolygon& other)
    : the_count(other.the_count), the_mask(other.the_mask) {
    std::copy_n(other.the_vertices, the_count, the_vertices);
}

gsSPolygon& gsSPolygon::operator=(const gsSPolygon& other) {
    the_count = other.the_count;
    the_mask = other.the_mask;
    std::copy_n(other.the_vertices, the_count, the_vertices);
    return *this;
}

void gsSPolygon::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "gsSPolygon", "");
    out << "total of " << the_count << " vertices\n";
    out << "interpolation mask is \n";
    // Visits the fields whose bit is set, in the order of their numbers; the summary and the
    // vertices share it and so list the same fields.
    const auto each_set_field = [&](auto&& visit) {
        for (int field = 0; field < gsSPolygonVertex::field_count; ++field)
            if (the_mask & imask(static_cast<qvSPolygonMask>(field)))
                visit(static_cast<qvSPolygonMask>(field));
    };
    each_set_field([&](qvSPolygonMask field) { out << "mask " << field << " set\n"; });
    for (int i = 0; i < the_count; ++i) {
        out << "vertex " << i << " {\n";
        each_set_field([&](qvSPolygonMask field) {
            out << "  mask " << field << " has value " << the_vertices[i][field] << '\n';
        });
        out << "}\n";
    }
}

std::ostream& operator<<(std::ostream& out, const gsSPolygon& polygon) {
    polygon.print(out);
    return out;
}
