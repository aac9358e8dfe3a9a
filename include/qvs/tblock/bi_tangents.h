#pragma once

#include <qvs/platform/geometry/point_array.h>

/// For each node of a mesh, the direction in which its first texture coordinate grows. Bump
/// mapping needs it.
class gsBiTangents {
public:
    /// Empty, with room for `count` vectors.
    explicit gsBiTangents(int count) { the_vectors.reserve(count > 0 ? count : 0); }
    gsBiTangents(utCopy, const gsBiTangents& other) : gsBiTangents(other) {}

    int size() const { return the_vectors.size(); }
    /// Grows to reach the node. The handedness is not kept.
    void set(int node, const giVector3& tangent, int /*handedness*/) {
        the_vectors.set(node, tangent);
    }
    const giVector3& get(int node) const { return the_vectors[node]; }
    /// Three floats that last until the next call.
    const float* get_floats(int node) const {
        const giVector3& v = get(node);
        the_floats = {float(v.x), float(v.y), float(v.z)};
        return the_floats.data();
    }

private:
    coDynArr<giVector3> the_vectors;
    mutable giFloatArray3 the_floats{};
};
