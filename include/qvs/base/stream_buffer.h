#pragma once

#include <cstdint>
#include <ios>
#include <streambuf>
#include <vector>

class gsCharBuff;

/// Lets a standard stream read and write a `gsCharBuff`.
///
/// Reading and writing each have a position of their own, at first 0. A seek that names both moves
/// the one for reading. No seek goes outside the bytes that the buffer holds.
class basic_gsStreambuf : public std::streambuf {
public:
    /// Moves bytes `block_size` at a time. The buffer stays the caller's and must outlive this.
    basic_gsStreambuf(gsCharBuff* buffer, int block_size, std::ios::openmode mode);
    basic_gsStreambuf(const basic_gsStreambuf&) = delete;
    basic_gsStreambuf& operator=(const basic_gsStreambuf&) = delete;
    ~basic_gsStreambuf() override { flush(); }

protected:
    int_type overflow(int_type character) override;
    int_type underflow() override;
    int sync() override;
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;

private:
    void flush();
    void load();

    gsCharBuff* the_buffer;
    std::ios::openmode the_mode;
    std::vector<char> the_put_block;
    std::vector<char> the_get_block;
    /// Where the first byte of the put block belongs.
    std::int64_t the_write_position = 0;
    /// Just past the bytes of the get block.
    std::int64_t the_read_position = 0;
};
