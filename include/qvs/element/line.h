#pragma once

#include <qvs/element/graphical_element.h>

#include <cstddef>

class qvS;
class wmoAllocator;
struct qvSharedState;

/// One straight segment, kept in single precision.
///
/// Lines take their memory from a heap of fixed blocks that lives while the library is open.
/// Without it, `new qvLine` yields null and makes nothing; so does `copy`.
class qvLine : public qvPrimitiveOf<qvLine, qvLINE, qvLINE_PRIMITIVE> {
public:
    /// From the origin to the origin.
    qvLine() = default;
    qvLine(const giPoint3& pt1, const giPoint3& pt2) {
        set_pt1(pt1);
        set_pt2(pt2);
    }

    giPoint3 get_pt1() const { return {the_pt1[0], the_pt1[1], the_pt1[2]}; }
    giPoint3 get_pt2() const { return {the_pt2[0], the_pt2[1], the_pt2[2]}; }
    /// Rounds the point to single precision.
    void set_pt1(const giPoint3& point) { store(point, the_pt1); }
    void set_pt2(const giPoint3& point) { store(point, the_pt2); }

    giBox3 bounding_box() const override;
    giBox3 bounding_box_with_xform(const giXform3& xform) const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

    /// A block of the line heap, or null when there is no heap or it has no block to give.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    /// Whether the heap keeps one line, from (0, 0, 0) to (1, 1, 1), allocated from the first
    /// allocation on. It does at first. Switching it off deletes that line.
    static int keep_first_block();
    static void keep_first_block(int on);

private:
    friend class qvS;
    friend struct qvSharedState;

    /// Makes the heap with chunks of `block_count` lines, unless there is one already.
    static void create_heap(int block_count);
    /// Forgets the heap, so that no more lines can be made. The lines that are still alive keep
    /// their memory until each is deleted.
    static void delete_heap();
    /// The heap that new lines come from, or null.
    static wmoAllocator* heap();
    /// Whether the kept first line has been made.
    static int got_the_odd_line();

    static void store(const giPoint3& point, float (&to)[3]);

    float the_pt1[3] = {};
    float the_pt2[3] = {};
};
