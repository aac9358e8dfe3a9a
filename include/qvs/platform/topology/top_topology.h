#pragma once

#include <qvs/platform/topology/top_face.h>

class giXform3;

/// A set of faces that belong together, such as the faces of one body. It is counted like the
/// kernel's curves and surfaces, so that whoever draws a face can keep its topology alive.
class topTopology : public wbxObject {
public:
    UT_DECLARE_TYPE(topTopology, wbxObject);

    topTopology() = default;

    /// Appends a face and returns it; it keeps its address while the topology lives.
    topFace& add_face(wbxSurfPtr surface);
    /// Appends a copy of a face, which shares that face's curves and surface.
    topFace& add_face(const topFace& face);

    int num_faces() const { return static_cast<int>(the_faces.size()); }
    const topFace& face(int index) const { return *the_faces[index]; }
    topFace& face(int index) { return *the_faces[index]; }
    /// The index of a face of this topology, or -1 when the face is not one of them.
    int index_of(const topFace& face) const;

    /// A copy, with a count of 0, that the caller owns. Its faces share the curves and surfaces
    /// of these until either is transformed.
    topTopology* copy() const { return new topTopology(*this); }

    /// Moves every face. Surfaces and edge curves are replaced by transformed copies, so that
    /// others that share them are not moved; what the faces shared they still share. The
    /// parameter curves stay as they are, since the surfaces keep their parameters.
    void transform(const giXform3& xform);

private:
    topTopology(const topTopology& other);

    std::vector<std::unique_ptr<topFace>> the_faces;
};

class topTopologyPtr : public wbxPtr<topTopology> {
public:
    using wbxPtr::wbxPtr;
};
