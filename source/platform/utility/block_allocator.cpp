/*
 * Hands out blocks of one size from larger chunks, keeping the free ones in a linked list stored
 * inside the blocks themselves. An empty list makes allocate add a chunk; deallocate puts a block
 * back at the front, so the last one freed is the next one given.
 */
#include <qvs/platform/utility/block_allocator.h>

#include <algorithm>
#include <new>

// Free blocks are poisoned, so that the address sanitizer still sees a use after `deallocate`.
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) static_cast<void>(0)
#define ASAN_UNPOISON_MEMORY_REGION(address, size) static_cast<void>(0)
#endif

namespace {

// For size 20 and multiple 8: 27 / 8 * 8 = 24.
std::size_t round_up(std::size_t size, std::size_t multiple) {
    return (size + multiple - 1) / multiple * multiple;
}

} // namespace

// A block must have room and alignment for the list link it holds while free.
wmoAllocator::wmoAllocator(std::size_t block_size, int block_count)
    : the_block_size(round_up(std::max(block_size, sizeof(FreeBlock)), alignof(FreeBlock))),
      the_blocks_per_chunk(static_cast<std::size_t>(std::max(block_count, 1))) {}

void* wmoAllocator::allocate() noexcept {
    if (!the_free_list && !add_chunk())
        return nullptr;
    FreeBlock* const block = the_free_list;
    // Must come before the read of next, which lies in the poisoned block.
    ASAN_UNPOISON_MEMORY_REGION(block, the_block_size);
    the_free_list = block->next;
    ++the_blocks_in_use;
    return block;
}

void wmoAllocator::deallocate(void* block) noexcept {
    if (!block)
        return;
    add_to_free_list(block);
    --the_blocks_in_use;
}

bool wmoAllocator::add_chunk() noexcept {
    try {
        the_chunks.push_back(
            std::make_unique_for_overwrite<std::byte[]>(the_block_size * the_blocks_per_chunk));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Backwards, so that the blocks are handed out in the order of their addresses.
    for (std::size_t i = the_blocks_per_chunk; i-- > 0;)
        add_to_free_list(&the_chunks.back()[i * the_block_size]);
    return true;
}

void wmoAllocator::add_to_free_list(void* block) noexcept {
    the_free_list = new (block) FreeBlock{the_free_list};
    ASAN_POISON_MEMORY_REGION(block, the_block_size);
}
