#pragma once

#include <qvs/platform/mesh/tri_features.h>
#include <qvs/tblock/var_int_array.h>

/// The triangles of a mesh, and perhaps their links, in a compact form that loses nothing.
///
/// Consecutive triangles form a strip while each begins with one of the last two edges of the one
/// before, reversed. Such a triangle costs a bit for the edge and a small delta for its third node.
class gsStrippedTris {
public:
    gsStrippedTris() = default;
    /// `links` may be null. A maximum below 1 puts no limit on the strips.
    gsStrippedTris(const giTriArr& triangles, const pmLinkArr* links, int max_strip_length);

    /// Appends what was stripped, or as much of it as a damaged record holds.
    void unstrip(giTriArr& triangles, pmLinkArr& links) const;

    std::ostream& write(std::ostream& out) const;
    /// When the stream fails, the record keeps the arrays that arrived whole.
    std::istream& read(std::istream& in);

private:
    friend class gsTriStripper;

    /// Values for the two sides of a strip, each coded against the last one on its own side.
    struct Deltas {
        gsVarIntArray a, b;
    };

    int the_max_strip_length = -1;
    gsVarIntArray the_strip_lengths;
    gsSelIntArray the_sides;
    Deltas the_nodes;

    int the_has_links = 0;
    Deltas the_links;
    /// The strips whose triangles are not linked to each other in order, and all their links.
    gsSelIntArray the_bad_strips, the_bad_links;
};

/// Codes triangles and links into a `gsStrippedTris`, and back.
class gsTriStripper {
public:
    /// Replaces the whole record.
    static void strip_tris(const giTriArr& triangles, gsStrippedTris& record, int max_strip_length);
    /// Adds one link for each of the record's triangles.
    static void strip_links(const pmLinkArr& links, gsStrippedTris& record);

    static void unstrip_tris(const gsStrippedTris& record, giTriArr& triangles);
    static void unstrip_links(const gsStrippedTris& record, pmLinkArr& links);

private:
    class TriangleWriter;
    class TriangleReader;
    class LinkWriter;
    class LinkReader;
};
