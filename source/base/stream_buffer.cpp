/*
 * Lets standard streams read and write a gsCharBuff through two blocks of equal size, one per
 * direction. Written bytes collect in the put block until it fills, the stream syncs or a seek
 * happens; reads refill the get block. The write position is where pending bytes will go, while
 * the read position is the end of the loaded block, not the next byte to read.
 */
#include <qvs/base/stream_buffer.h>

#include <qvs/base/char_buffer.h>

#include <algorithm>

namespace {

constexpr std::streamoff invalid_position = -1;

} // namespace

// The get block takes its size from the put block, which must therefore be declared first in the
// class.
basic_gsStreambuf::basic_gsStreambuf(gsCharBuff* buffer, int block_size, std::ios::openmode mode)
    : the_buffer(buffer), the_mode(mode & (std::ios::in | std::ios::out)),
      the_put_block(std::max(block_size, 1)), the_get_block(the_put_block.size()) {
    setp(the_put_block.data(), the_put_block.data() + the_put_block.size());
}

basic_gsStreambuf::int_type basic_gsStreambuf::overflow(int_type character) {
    flush();
    if (character != traits_type::eof())
        the_buffer->set(the_write_position++, static_cast<unsigned char>(character));
    return traits_type::not_eof(character);
}

basic_gsStreambuf::int_type basic_gsStreambuf::underflow() {
    if (gptr() == egptr() && the_read_position < the_buffer->buff_size())
        load();
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

int basic_gsStreambuf::sync() {
    flush();
    return 0;
}

basic_gsStreambuf::pos_type basic_gsStreambuf::seekoff(off_type offset, std::ios::seekdir from,
                                                       std::ios::openmode which) {
    if (!(which & the_mode))
        return invalid_position;
    // Pending bytes must count towards the size and write position used below.
    flush();

    const std::int64_t size = the_buffer->buff_size();
    // With 100 bytes loaded from the start and 60 unread, the current read origin is 40.
    std::int64_t origin = 0;
    if (from == std::ios::end)
        origin = size;
    else if (from == std::ios::cur)
        origin = which & std::ios::in ? the_read_position - (egptr() - gptr()) : the_write_position;
    // Comparing against the distances avoids overflow in `origin + offset`; the end itself is
    // allowed.
    if (offset < -origin || offset > size - origin)
        return invalid_position;

    const std::int64_t target = origin + offset;
    // If both directions are asked for, the read position is the one that moves.
    if (which & std::ios::in) {
        the_read_position = target;
        load();
    } else {
        the_write_position = target;
    }
    return target;
}

basic_gsStreambuf::pos_type basic_gsStreambuf::seekpos(pos_type position,
                                                       std::ios::openmode which) {
    return seekoff(position, std::ios::beg, which);
}

void basic_gsStreambuf::flush() {
    const auto count = static_cast<int>(pptr() - pbase());
    if (count > 0)
        the_buffer->set_array(the_write_position, reinterpret_cast<unsigned char*>(pbase()), count);
    the_write_position += count;
    setp(pbase(), epptr());
}

void basic_gsStreambuf::load() {
    char* const block = the_get_block.data();
    const auto count = static_cast<int>(std::min<std::int64_t>(
        the_buffer->buff_size() - the_read_position, std::ssize(the_get_block)));
    the_buffer->get_array(the_read_position, reinterpret_cast<unsigned char*>(block), count);
    the_read_position += count;
    setg(block, block, block + count);
}
