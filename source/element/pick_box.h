#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/element/client_structure.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/xform.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class qvLocalTransform;
class qvTriangleBlock;

/// Whether the transform keeps w at 1: its last row is (0, 0, 0, 1).
inline bool qv_keeps_w(const giXform3& m) {
    return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1;
}

/// Whether the image of a box under a transform that keeps w at 1 lies wholly beside the box
/// `view` in x or in y, by more than the rounding of the products that place what lies inside.
/// A box or a transform that is not finite is never beside it.
class qvBesideInXY {
public:
    qvBesideInXY(const giXform3& transform, const giBox2& view) : the_view(view) {
        for (int row = 0; row < 2; ++row) {
            for (int k = 0; k < 4; ++k) {
                the_rows[row][k] = transform(row, k);
                the_weights[row][k] = std::fabs(transform(row, k));
            }
        }
    }

    bool operator()(const giBox3& box) const {
        // The image's extent along each axis is that of the box's centre plus the absolute row
        // times the box's half sizes, which is exact; the slack covers the rounding of those sums
        // and of the products that place the points inside, which grows with the size of the
        // terms.
        const double c[3] = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                             (box.min.z + box.max.z) / 2};
        const double h[3] = {(box.max.x - box.min.x) / 2, (box.max.y - box.min.y) / 2,
                             (box.max.z - box.min.z) / 2};
        const auto beside = [&](int row, double low, double high) {
            const double* m = the_rows[row];
            const double* w = the_weights[row];
            const double at = m[0] * c[0] + m[1] * c[1] + m[2] * c[2] + m[3];
            const double reach = w[0] * h[0] + w[1] * h[1] + w[2] * h[2];
            const double size = reach + w[0] * std::fabs(c[0]) + w[1] * std::fabs(c[1]) +
                                w[2] * std::fabs(c[2]) + w[3];
            // A NaN fails the test, and so does an infinity, whose size is one too.
            if (!(size <= std::numeric_limits<double>::max()))
                return false;
            const double slack = 1e-9 + 1e-12 * size;
            return at + reach + slack < low || at - reach - slack > high;
        };
        return beside(0, the_view.min.x, the_view.max.x) ||
               beside(1, the_view.min.y, the_view.max.y);
    }

private:
    double the_rows[2][4];
    double the_weights[2][4];
    giBox2 the_view;
};

/// A list that keeps its first entry in place: most structures hold one thing of each kind that
/// their box rests on, and a pick reads them for thousands of structures in a row.
template <class T>
class qvFewOf {
public:
    void clear() {
        the_count = 0;
        the_more.clear();
    }
    void push_back(const T& value) {
        if (the_count++ == 0)
            the_first = value;
        else
            the_more.push_back(value);
    }
    /// Whether `test` holds for every entry, in order, asked until it does not.
    template <class Test>
    bool all(Test test) const {
        if (the_count == 0)
            return true;
        if (!test(the_first))
            return false;
        for (const T& value : the_more) {
            if (!test(value))
                return false;
        }
        return true;
    }

private:
    int the_count = 0;
    T the_first{};
    std::vector<T> the_more;
};

/// The box around everything that a pick can hit below a structure, in the structure's own
/// coordinates, kept with the structure from one pick to the next.
///
/// It is known only for networks whose reach follows from their geometry alone: triangle blocks,
/// local transforms that act after the one in force, and attributes and control elements of the
/// library's own classes that move nothing. Anything else below the structure (another primitive,
/// a transform in view coordinates or one that replaces or precedes the one in force, a camera or
/// a shader program that could move what is drawn, a lock, an application's element or its
/// subclass of any of the library's, a structure the driver holds, or a network that calls itself
/// or goes deeper than the renderer draws) leaves it unknown.
///
/// Nothing an application can edit escapes it: it is worked out again when the structure's list
/// of elements has changed, or when a transform, the nodes of a block, or the box of a structure
/// it calls differs from what it was made from. Those are compared when it is first used in a
/// pick and again after anything has been drawn (see `forget_checks`); an unknown box waits for
/// an edit of any list.
class qvPickBox {
public:
    /// The box, or null when it is not known. The result stays valid until the next edit.
    static const giBox3* of(const qvClientStructure& structure);
    /// Whether nothing below the structure can meet what `outside`, a test of a box in the
    /// coordinates the structure is drawn in, keeps out. The box kept from the last pick is looked
    /// at first: only one that is outside must be checked against the edits made since.
    template <class Outside>
    static bool keeps_out(const qvClientStructure& structure, Outside&& outside) {
        const qvPickBox* kept = structure.the_pick_box.get();
        const bool had = kept && kept->the_is_known;
        if (had && !outside(kept->the_box))
            return false;
        const std::uint64_t version = had ? kept->the_version : 0;
        const giBox3* box = of(structure);
        if (!box)
            return false;
        return (had && structure.the_pick_box->the_version == version) || outside(*box);
    }
    /// The box as it was last worked out, edits or not, or null: a cheap first look, since a box
    /// that meets the aperture needs no checking before the structure is walked.
    static const giBox3* as_last_known(const qvClientStructure& structure) {
        const qvPickBox* box = structure.the_pick_box.get();
        return box && box->the_is_known ? &box->the_box : nullptr;
    }
    /// Changes whenever the box is worked out again; 0 before the first time.
    static std::uint64_t version(const qvClientStructure& structure) {
        const qvPickBox* box = structure.the_pick_box.get();
        return box ? box->the_version : 0;
    }

    /// Makes every box be checked against the edits again when next asked for. Until then a box
    /// found current is taken as current without looking, which holds only while nothing that
    /// could edit a network has run: a pick calls this as it begins, and before it lets any
    /// element draw. A structure called many times in one pick is then checked once.
    static void forget_checks() { ++s_checks; }

private:
    struct Transform {
        const qvLocalTransform* element;
        giXform3 xform;
        qvXformType type;
        qvLocalTransformCoordSys coordinates;
    };
    struct Block {
        const qvTriangleBlock* element;
        giBox3 nodes;
    };
    struct Callee {
        const qvClientStructure* structure;
        std::uint64_t version;
    };

    /// `levels` counts the structures, this one first, that a renderer would still draw below.
    static qvPickBox& refreshed(const qvClientStructure& structure, int levels);
    bool still_current(const qvClientStructure& structure, int levels);
    void work_out(const qvClientStructure& structure, int levels);
    bool same_transforms() const;
    bool same_blocks() const;

    /// The value of `s_checks` when the box was last found current, for `the_checked_levels`.
    std::uint64_t the_checked_in = 0;
    int the_checked_levels = 0;
    static inline std::uint64_t s_checks = 1;

    bool the_is_known = false;
    bool the_is_being_worked_out = false;
    giBox3 the_box;
    /// Of the structure's own list when the box was made, and of all lists for an unknown box.
    std::uint64_t the_edits = 0;
    std::uint64_t the_edits_of_all_lists = 0;
    /// Changes whenever the box is made again, so that its callers can tell.
    std::uint64_t the_version = 0;
    // In the order a check reads them, so that a structure whose box rests on one call and one
    // transform is checked from few cache lines.
    qvFewOf<Callee> the_callees;
    qvFewOf<Transform> the_transforms;
    qvFewOf<Block> the_blocks;
};
