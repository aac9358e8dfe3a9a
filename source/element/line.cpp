#include <qvs/element/line.h>

#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/utility/block_allocator.h>

#include <new>
#include <utility>

namespace {

/// The line heap. Its allocator is owned through a plain pointer, so that nothing is freed at exit
/// under lines that an application never deleted.
///
/// An allocator that is forgotten while lines are alive is retired rather than destroyed: it
/// gives no more blocks, and the last of its lines destroys it.
struct LineHeap {
    wmoAllocator* allocator = nullptr;
    bool open = false;
    bool keep_first_block = true;
    bool first_line_made = false;
    qvLine* first_line = nullptr;
};

constinit LineHeap the_heap;

void destroy_allocator_when_unused() {
    if (!the_heap.open && the_heap.allocator && the_heap.allocator->blocks_in_use() == 0) {
        delete the_heap.allocator;
        the_heap.allocator = nullptr;
    }
}

void delete_first_line() {
    the_heap.first_line_made = false;
    delete std::exchange(the_heap.first_line, nullptr);
}

} // namespace

void qvLine::store(const giPoint3& point, float (&to)[3]) {
    for (int i = 0; i < 3; ++i)
        to[i] = static_cast<float>(point[i]);
}

giBox3 qvLine::bounding_box() const {
    return {get_pt1(), get_pt2()};
}

giBox3 qvLine::bounding_box_with_xform(const giXform3& xform) const {
    return {xform * get_pt1(), xform * get_pt2()};
}

void qvLine::print(std::ostream& out) const {
    qvPrintFrame(out, "qvLine", *this, " { ")
        .field("  pt1: ", the_pt1[0], ' ', the_pt1[1], ' ', the_pt1[2])
        .field("  pt2: ", the_pt2[0], ' ', the_pt2[1], ' ', the_pt2[2]);
}

void* qvLine::operator new(std::size_t /*size*/) noexcept {
    if (!the_heap.open)
        return nullptr;
    if (the_heap.keep_first_block && !the_heap.first_line_made) {
        // Marked first, since making it comes back here.
        the_heap.first_line_made = true;
        the_heap.first_line = new qvLine({0, 0, 0}, {1, 1, 1});
    }
    return the_heap.allocator->allocate();
}

void qvLine::operator delete(void* block) noexcept {
    if (!block || !the_heap.allocator)
        return;
    the_heap.allocator->deallocate(block);
    destroy_allocator_when_unused();
}

int qvLine::keep_first_block() {
    return the_heap.keep_first_block;
}

void qvLine::keep_first_block(int on) {
    the_heap.keep_first_block = on != 0;
    if (!on)
        delete_first_line();
}

void qvLine::create_heap(int block_count) {
    if (the_heap.open)
        return;
    // A retired allocator whose lines are still alive serves again.
    if (!the_heap.allocator)
        the_heap.allocator = new (std::nothrow) wmoAllocator(sizeof(qvLine), block_count);
    the_heap.open = the_heap.allocator != nullptr;
}

void qvLine::delete_heap() {
    delete_first_line();
    the_heap.open = false;
    destroy_allocator_when_unused();
}

wmoAllocator* qvLine::heap() {
    return the_heap.open ? the_heap.allocator : nullptr;
}

int qvLine::got_the_odd_line() {
    return the_heap.first_line_made;
}
