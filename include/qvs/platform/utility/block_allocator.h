#pragma once

#include <cstddef>
#include <memory>
#include <vector>

/// Hands out blocks of one size in constant time, from chunks that it adds as it needs them.
///
/// Destroying it frees every block, so its owner keeps it until `blocks_in_use()` is 0.
class wmoAllocator {
public:
    /// Each chunk holds `block_count` blocks, at least one. Nothing is allocated yet.
    wmoAllocator(std::size_t block_size, int block_count);
    wmoAllocator(const wmoAllocator&) = delete;
    wmoAllocator& operator=(const wmoAllocator&) = delete;

    /// A block that is aligned for any ordinary object of the block size, or null when memory has
    /// run out.
    void* allocate() noexcept;
    /// Takes back a block of this allocator. Null is ignored.
    void deallocate(void* block) noexcept;

    std::size_t blocks_in_use() const { return the_blocks_in_use; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    bool add_chunk() noexcept;
    void add_to_free_list(void* block) noexcept;

    std::size_t the_block_size;
    std::size_t the_blocks_per_chunk;
    std::size_t the_blocks_in_use = 0;
    FreeBlock* the_free_list = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> the_chunks;
};
