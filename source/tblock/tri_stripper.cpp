/*
 * Codes triangles as strips, in which a triangle after the first costs one side and one new node,
 * and codes the neighbour links along the same strips. Nodes and links are split over two
 * delta-coded arrays, chosen by the side through which the strip goes on. Writers and readers are
 * mirror images: they must touch the arrays in exactly the same order, as nothing in the record
 * marks positions. Links can be coded only after the triangles, because the stored lengths and
 * sides tell where the strips lie. Decoding ends where the record runs out and keeps what it has
 * appended.
 */
#include <qvs/tblock/stripped_tris.h>

#include <qvs/platform/mesh/page_size.h>

#include "tblock/packed_coding.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

/// The edge of a triangle through which its strip goes on.
enum qvExitEdge : int {
    // The numbers matter: they are stored as one-bit sides and index the pairs of delta coders.
    qvEXIT_A, ///< from corner 2 to corner 0
    qvEXIT_B, ///< from corner 1 to corner 2
};

// Puts the shared edge first, in reverse direction, and the new node last, so the orientation is
// kept. From (0, 1, 2) with new node 3, side B gives (2, 1, 3) and side A gives (0, 2, 3).
giTriangle triangle_beyond(const giTriangle& t, qvExitEdge side, int new_node) {
    return side == qvEXIT_B ? giTriangle(t[2], t[1], new_node) : giTriangle(t[0], t[2], new_node);
}

// Tests against the very triangle that the reader would rebuild, since the corner order is not
// stored anywhere else.
std::optional<qvExitEdge> side_of_join(const giTriangle& triangle, const giTriangle& next) {
    for (const qvExitEdge side : {qvEXIT_B, qvEXIT_A}) {
        if (next == triangle_beyond(triangle, side, next[2]))
            return side;
    }
    return std::nullopt;
}

/// The slot of a link that leads on along the strip.
int exit_slot(qvExitEdge side) {
    return side == qvEXIT_B ? 1 : 2;
}

/// The slot that leads out of the strip sideways. Slot 0 leads back.
int flank_slot(qvExitEdge side) {
    // The two forward slots are 1 and 2, so subtracting one from 3 gives the other.
    return 3 - exit_slot(side);
}

/// Calls `visit(strip, first_triangle, sides)` until it returns false or the arrays run out. There
/// is a side for each triangle: the one it is left by, or for the last the one it was entered by.
void for_each_strip(const gsVarIntArray& lengths, const gsSelIntArray& all_sides, auto visit) {
    gsVarIntArrayIT length = lengths.it();
    gsSelIntArrayIT side = all_sides.it();
    std::vector<qvExitEdge> sides;
    // The step expression runs before `length` advances, so `first` grows by the strip just
    // visited.
    for (int strip = 0, first = 0; ++length; ++strip, first += length()) {
        sides.clear();
        // A strip of n triangles has n - 1 stored sides. Length 4 with sides B, A, B is handed on
        // as B, A, B, B; a single triangle has no stored side and gets A.
        while (std::ssize(sides) + 1 < length() && ++side)
            sides.push_back(side() ? qvEXIT_B : qvEXIT_A);
        sides.push_back(sides.empty() ? qvEXIT_A : sides.back());
        // Stops when the sides run out early, and also at a length of 0, because there is always
        // at least one side in the list.
        if (std::ssize(sides) != length() || !visit(strip, first, sides))
            return;
    }
}

gsVarIntArray make_deltas(int size_hint) {
    return {size_hint, 1, {2, 8, 32}};
}

using DeltaWriter = gsDeltaWriter<gsVarIntArray>;
using DeltaReader = gsDeltaReader<gsVarIntArray>;

} // namespace

class gsTriStripper::TriangleWriter {
public:
    // Holds references into the record, so the record must be set up before the writer is made and
    // must outlive it.
    explicit TriangleWriter(gsStrippedTris& record)
        : the_record(record), the_nodes{DeltaWriter(record.the_nodes.a),
                                        DeltaWriter(record.the_nodes.b)} {}

    /// Codes the strip that the triangles begin with, and returns its length.
    int write_strip(std::span<const giTriangle> triangles) {
        // The span must not be empty. With a positive limit the result is at least 1, which is
        // what moves the caller's loop on.
        const auto longest =
            std::min<std::size_t>(triangles.size(), the_record.the_max_strip_length);
        start_strip(triangles[0]);
        std::size_t length = 1;
        // Only the next triangle in the given order is tried, so the order of the triangles
        // survives and the strips depend on it.
        while (length < longest && extend_strip(triangles[length - 1], triangles[length]))
            ++length;
        return end_strip(static_cast<int>(length));
    }

private:
    // Corners 0 and 2 go to one array and corner 1 to the other. The triangles (0, 1, 2), (2, 1,
    // 3), (2, 3, 4) have sides B, A and leave nodes 0, 2, 4 in A and 1, 3 in B, stored as deltas
    // 0, 2, 2 and 1, 2.
    void start_strip(const giTriangle& triangle) {
        the_nodes[qvEXIT_A].put(triangle[0]);
        the_nodes[qvEXIT_B].put(triangle[1]);
        the_nodes[qvEXIT_A].put(triangle[2]);
    }

    bool extend_strip(const giTriangle& last, const giTriangle& next) {
        const std::optional<qvExitEdge> side = side_of_join(last, next);
        if (!side)
            return false;
        the_record.the_sides.append(*side);
        // The other two corners follow from the previous triangle and the side.
        the_nodes[*side].put(next[2]);
        return true;
    }

    int end_strip(int length) {
        the_record.the_strip_lengths.append(length);
        return length;
    }

    gsStrippedTris& the_record;
    DeltaWriter the_nodes[2];
};

class gsTriStripper::TriangleReader {
public:
    explicit TriangleReader(const gsStrippedTris& record)
        : the_sides(record.the_sides.it()), the_nodes{DeltaReader(record.the_nodes.a),
                                                      DeltaReader(record.the_nodes.b)} {}

    /// Returns false when the record runs out.
    bool read_strip(int length, giTriArr& triangles) {
        giTriangle triangle;
        // Takes the corners in the order in which `start_strip` put them.
        if (length < 1 || !the_nodes[qvEXIT_A].next(triangle[0]) ||
            !the_nodes[qvEXIT_B].next(triangle[1]) || !the_nodes[qvEXIT_A].next(triangle[2]))
            return false;
        triangles.append(triangle);

        for (int node = 0; length > 1 && ++the_sides; --length) {
            const qvExitEdge side = the_sides() ? qvEXIT_B : qvEXIT_A;
            if (!the_nodes[side].next(node))
                return false;
            triangle = triangle_beyond(triangle, side, node);
            triangles.append(triangle);
        }
        // `length` counts down to 1 when all sides were there; anything more means that they ran
        // out.
        return length == 1;
    }

private:
    gsSelIntArrayIT the_sides;
    DeltaReader the_nodes[2];
};

class gsTriStripper::LinkWriter {
public:
    explicit LinkWriter(gsStrippedTris& record)
        : the_record(record), the_links{DeltaWriter(record.the_links.a),
                                        DeltaWriter(record.the_links.b)} {}

    // Picks one of three codings. The reader repeats the choice from the strip length and the list
    // of bad strips, so no further mark is stored.
    void write(int strip, int first_triangle, std::span<const pmLink> links,
               std::span<const qvExitEdge> sides) {
        if (links.size() == 1)
            write_single_link(links[0]);
        else if (follow_strip(first_triangle, links, sides))
            write_strip_links(links, sides);
        else
            write_bad_link_strip(strip, links);
    }

private:
    // Checks the very links that will not be stored: that each triangle names the next in its exit
    // slot, and is named by it in slot 0. The reader fills these in from the triangle numbers.
    static bool follow_strip(int first_triangle, std::span<const pmLink> links,
                             std::span<const qvExitEdge> sides) {
        for (int j = 1; j < std::ssize(links); ++j) {
            const int triangle = first_triangle + j;
            if (links[j - 1][exit_slot(sides[j - 1])] != triangle || links[j][0] != triangle - 1)
                return false;
        }
        return true;
    }

    void write_single_link(const pmLink& link) {
        for (const int neighbour : link)
            the_links[qvEXIT_A].put(neighbour);
    }

    /// Only the links that lead out of the strip need to be kept.
    void write_strip_links(std::span<const pmLink> links, std::span<const qvExitEdge> sides) {
        // A strip of 3 triangles has 9 neighbours but stores 5: the one behind the first triangle,
        // three flanks, and the one beyond the last. The last triangle puts its flank before its
        // exit, both by the same side, and the reader relies on that order.
        the_links[qvEXIT_A].put(links.front()[0]);
        for (std::size_t j = 0; j < links.size(); ++j)
            the_links[sides[j]].put(links[j][flank_slot(sides[j])]);
        the_links[sides.back()].put(links.back()[exit_slot(sides.back())]);
    }

    void write_bad_link_strip(int strip, std::span<const pmLink> links) {
        the_record.the_bad_strips.append(strip);
        // A new writer for each bad strip starts its deltas from 0 again, which is why the reader
        // calls `restart`.
        gsDeltaWriter bad_links(the_record.the_bad_links);
        for (const pmLink& link : links) {
            for (const int neighbour : link)
                bad_links.put(neighbour);
        }
    }

    gsStrippedTris& the_record;
    DeltaWriter the_links[2];
};

class gsTriStripper::LinkReader {
public:
    // The first bad strip is fetched while the members are being set up, so `the_next_bad_strip`
    // must stay declared after `the_bad_strips`.
    LinkReader(const gsStrippedTris& record, pmLinkArr& result)
        : the_result(result), the_links{DeltaReader(record.the_links.a),
                                        DeltaReader(record.the_links.b)},
          the_bad_strips(record.the_bad_strips.it()), the_bad_links(record.the_bad_links),
          the_next_bad_strip(next_bad_strip()) {}

    /// Returns false when the record runs out.
    bool read(int strip, int first_triangle, std::span<const qvExitEdge> sides) {
        // This test comes first, as in the writer: a single triangle is never listed as a bad
        // strip.
        if (sides.size() == 1)
            return read_single_link(the_links[qvEXIT_A]);
        if (strip == the_next_bad_strip)
            return read_bad_link_strip(sides.size());
        return read_strip_link(first_triangle, sides);
    }

private:
    // When the list is used up, -1 matches no strip number.
    int next_bad_strip() { return ++the_bad_strips ? the_bad_strips() : -1; }

    template <class Array>
    bool read_single_link(gsDeltaReader<Array>& deltas) {
        pmLink link;
        if (!deltas.next(link[0]) || !deltas.next(link[1]) || !deltas.next(link[2]))
            return false;
        the_result.append(link);
        return true;
    }

    bool read_bad_link_strip(std::size_t length) {
        // Strips are visited in ascending order and were listed in that order, so knowing just the
        // next bad one is enough.
        the_next_bad_strip = next_bad_strip();
        the_bad_links.restart();
        while (length > 0 && read_single_link(the_bad_links))
            --length;
        return length == 0;
    }

    bool read_strip_link(int first_triangle, std::span<const qvExitEdge> sides) {
        for (int j = 0; j < std::ssize(sides); ++j) {
            const int triangle = first_triangle + j;
            const qvExitEdge side = sides[j];
            const bool first = j == 0, last = j + 1 == std::ssize(sides);
            // Both forward slots are filled with the next triangle, then the flank is overwritten
            // from the record, which leaves the exit slot right. For triangle 7 the start is (6,
            // 8, 8). Only the ends of the strip also take slot 0 or the exit slot from the record.
            pmLink link(triangle - 1, triangle + 1, triangle + 1);
            if ((first && !the_links[qvEXIT_A].next(link[0])) ||
                !the_links[side].next(link[flank_slot(side)]) ||
                (last && !the_links[side].next(link[exit_slot(side)])))
                return false;
            the_result.append(link);
        }
        return true;
    }

    pmLinkArr& the_result;
    DeltaReader the_links[2];
    gsSelIntArrayIT the_bad_strips;
    gsDeltaReader<gsSelIntArray> the_bad_links;
    int the_next_bad_strip;
};

void gsTriStripper::strip_tris(const giTriArr& triangles, gsStrippedTris& record,
                               int max_strip_length) {
    const int count = triangles.size();
    record = gsStrippedTris();
    // A limit of 0 or less means no limit.
    record.the_max_strip_length = max_strip_length > 0 ? max_strip_length : INT_MAX;
    record.the_strip_lengths = {0, 0, {2, 3, power_of_2(record.the_max_strip_length) + 1}};
    record.the_sides = {1, 0, count};
    record.the_nodes = {make_deltas(count / 4), make_deltas(count / 4)};

    TriangleWriter writer(record);
    // Each pass drops the strip just written from the front, until no triangle is left.
    for (std::span<const giTriangle> rest = triangles; !rest.empty();)
        rest = rest.subspan(writer.write_strip(rest));
}

void gsTriStripper::unstrip_tris(const gsStrippedTris& record, giTriArr& triangles) {
    TriangleReader reader(record);
    for (auto length = record.the_strip_lengths.it(); ++length;) {
        if (!reader.read_strip(length(), triangles))
            return;
    }
}

// Expects one link for each triangle, in the same order, and a record that `strip_tris` has
// filled. The link arrays are replaced, not extended.
void gsTriStripper::strip_links(const pmLinkArr& links, gsStrippedTris& record) {
    record.the_has_links = 1;
    record.the_links = {make_deltas(links.size() / 4), make_deltas(links.size() / 4)};
    record.the_bad_strips = {32, 0, 0};
    record.the_bad_links = {32, 1, 0};

    LinkWriter writer(record);
    const auto code = [&](int strip, int first, std::span<const qvExitEdge> sides) {
        // Coding ends at the first strip that reaches beyond the given links, which keeps the span
        // below within the array.
        if (first + std::ssize(sides) > links.size())
            return false;
        writer.write(strip, first, std::span(links).subspan(first, sides.size()), sides);
        return true;
    };
    for_each_strip(record.the_strip_lengths, record.the_sides, code);
}

void gsTriStripper::unstrip_links(const gsStrippedTris& record, pmLinkArr& links) {
    // Without the last array there is no telling which strips are bad.
    if (record.the_bad_links.invalid())
        return;
    LinkReader reader(record, links);
    const auto code = [&](int strip, int first, std::span<const qvExitEdge> sides) {
        return reader.read(strip, first, sides);
    };
    for_each_strip(record.the_strip_lengths, record.the_sides, code);
}
