#pragma once

#include <iosfwd>

/// The sixteen quantities of a screen vertex, in the order in which they are stored, and the bit of
/// each in an interpolation mask.
enum qvSPolygonMask : int {
    qvSPOLYGON_MASK_SX, ///< Screen x, homogeneous until divided by SW.
    qvSPOLYGON_MASK_SY,
    qvSPOLYGON_MASK_SZ, ///< Depth, in the integer range of the z-buffer.
    qvSPOLYGON_MASK_SW,
    qvSPOLYGON_MASK_X, ///< Where the point lies for lighting.
    qvSPOLYGON_MASK_Y,
    qvSPOLYGON_MASK_Z,
    qvSPOLYGON_MASK_S, ///< Texture coordinates, homogeneous in Q.
    qvSPOLYGON_MASK_T,
    qvSPOLYGON_MASK_Q,
    qvSPOLYGON_MASK_R, ///< Colour, from 0 to 1.
    qvSPOLYGON_MASK_G,
    qvSPOLYGON_MASK_B,
    qvSPOLYGON_MASK_NX, ///< The normal for lighting.
    qvSPOLYGON_MASK_NY,
    qvSPOLYGON_MASK_NZ,
};
std::ostream& operator<<(std::ostream& out, const qvSPolygonMask& field);

/// One vertex of a screen polygon: the sixteen quantities, in the order of `qvSPolygonMask`.
class gsSPolygonVertex {
public:
    static constexpr int field_count = 16;

    /// Leaves the fields to be filled.
    gsSPolygonVertex() = default;
    /// With `init`, every field 0 but the weights SW and Q, which are 1.
    explicit gsSPolygonVertex(int init);

    double& operator[](int field) { return the_fields[field]; }
    double operator[](int field) const { return the_fields[field]; }
    double* fields() { return the_fields; }
    const double* fields() const { return the_fields; }

    void print(std::ostream& out) const;

    double the_fields[field_count];
};
std::ostream& operator<<(std::ostream& out, const gsSPolygonVertex& vertex);

/// A convex polygon of up to nine screen vertices, with the mask of the quantities that matter:
/// room for a triangle that every plane of a clip box cuts. Only the masked quantities are
/// clipped, interpolated and handed on; the others are stale.
class gsSPolygon {
public:
    static constexpr int capacity = 9;

    /// n vertices (0 to 9) and an empty mask; with `init`, the vertices as `gsSPolygonVertex(1)`.
    gsSPolygon(int n, int init);
    /// Copies the vertices in use only.
    gsSPolygon(const gsSPolygon& other);
    gsSPolygon& operator=(const gsSPolygon& other);

    /// Slot i, from 0 to 8, unchecked.
    gsSPolygonVertex& vertex(int i) { return the_vertices[i]; }
    const gsSPolygonVertex& vertex(int i) const { return the_vertices[i]; }
    int count() const { return the_count; }
    void count(int n) { the_count = n; }
    int mask() const { return the_mask; }
    void mask(int mask) { the_mask = mask; }

    /// The mask bit of a quantity.
    static constexpr int imask(qvSPolygonMask field) {
        return static_cast<int>(1u << (static_cast<unsigned>(field) % 32));
    }

    void print(std::ostream& out) const;

private:
    int the_count;
    int the_mask = 0;
    gsSPolygonVertex the_vertices[capacity];
};
std::ostream& operator<<(std::ostream& out, const gsSPolygon& polygon);

/// The mask bits of the quantities that go together.
struct gsSPolygonBits {
    /// SX, SY and SZ.
    static constexpr int screen = gsSPolygon::imask(qvSPOLYGON_MASK_SX) |
                                  gsSPolygon::imask(qvSPOLYGON_MASK_SY) |
                                  gsSPolygon::imask(qvSPOLYGON_MASK_SZ);
    static constexpr int position = gsSPolygon::imask(qvSPOLYGON_MASK_X) |
                                    gsSPolygon::imask(qvSPOLYGON_MASK_Y) |
                                    gsSPolygon::imask(qvSPOLYGON_MASK_Z);
    /// S and T.
    static constexpr int texture =
        gsSPolygon::imask(qvSPOLYGON_MASK_S) | gsSPolygon::imask(qvSPOLYGON_MASK_T);
    static constexpr int colour = gsSPolygon::imask(qvSPOLYGON_MASK_R) |
                                  gsSPolygon::imask(qvSPOLYGON_MASK_G) |
                                  gsSPolygon::imask(qvSPOLYGON_MASK_B);
    static constexpr int normal = gsSPolygon::imask(qvSPOLYGON_MASK_NX) |
                                  gsSPolygon::imask(qvSPOLYGON_MASK_NY) |
                                  gsSPolygon::imask(qvSPOLYGON_MASK_NZ);
};
