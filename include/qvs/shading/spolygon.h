#pragma once

#include <iosfwd>

/// The sixteen fields of a screen vertex, in storage order. Bit k of an interpolation mask stands
/// for field k.
enum qvSPolygonMask : int {
    qvSPOLYGON_MASK_SX, ///< screen x
    qvSPOLYGON_MASK_SY,
    qvSPOLYGON_MASK_SZ, ///< depth, in the integer range of the z-buffer
    qvSPOLYGON_MASK_SW, ///< the homogeneous weight of the screen position
    qvSPOLYGON_MASK_X,  ///< the position used for lighting
    qvSPOLYGON_MASK_Y,
    qvSPOLYGON_MASK_Z,
    qvSPOLYGON_MASK_S, ///< texture coordinates
    qvSPOLYGON_MASK_T,
    qvSPOLYGON_MASK_Q, ///< the homogeneous texture weight
    qvSPOLYGON_MASK_R, ///< colour, 0 to 1
    qvSPOLYGON_MASK_G,
    qvSPOLYGON_MASK_B,
    qvSPOLYGON_MASK_NX, ///< the normal used for lighting
    qvSPOLYGON_MASK_NY,
    qvSPOLYGON_MASK_NZ,
};
std::ostream& operator<<(std::ostream& out, const qvSPolygonMask& field);

/// One vertex of a screen polygon: sixteen doubles in the order of `qvSPolygonMask`. Only the
/// fields that a mask names mean anything.
class gsSPolygonVertex {
public:
    /// A non-zero `init` sets SW and Q to 1; every other field starts at 0.
    explicit gsSPolygonVertex(int init);

    double& operator[](qvSPolygonMask field) { return the_fields[field]; }
    double operator[](qvSPolygonMask field) const { return the_fields[field]; }

    void print(std::ostream& out) const;

    double the_fields[16] = {};
};
std::ostream& operator<<(std::ostream& out, const gsSPolygonVertex& vertex);

/// A convex polygon of up to eight screen vertices and the mask of the fields that they carry.
class gsSPolygon {
public:
    static constexpr int max_vertices = 8;

    /// `n` vertices, 0 to 8, and an empty mask; a non-zero `init` sets them as
    /// `gsSPolygonVertex(1)`.
    gsSPolygon(int n, int init);
    /// Copies only the vertices in use.
    gsSPolygon(const gsSPolygon& other);
    gsSPolygon& operator=(const gsSPolygon&) = delete;

    /// Not checked: 0 to 7.
    gsSPolygonVertex& vertex(int i) { return the_vertices[i]; }
    const gsSPolygonVertex& vertex(int i) const { return the_vertices[i]; }

    /// The mask bit of a field; the field is taken modulo 32.
    static constexpr int imask(qvSPolygonMask field) {
        return static_cast<int>(1u << (static_cast<unsigned>(field) % 32));
    }

    void print(std::ostream& out) const;

    int the_count;
    int the_mask = 0;
    gsSPolygonVertex the_vertices[max_vertices]{
        gsSPolygonVertex(0), gsSPolygonVertex(0), gsSPolygonVertex(0), gsSPolygonVertex(0),
        gsSPolygonVertex(0), gsSPolygonVertex(0), gsSPolygonVertex(0), gsSPolygonVertex(0)};
};
std::ostream& operator<<(std::ostream& out, const gsSPolygon& polygon);
