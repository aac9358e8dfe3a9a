/*
 * Reads integers and reals from raw bytes stored in a chosen byte order, which may differ between
 * the two kinds.
 */
#include <qvs/platform/utility/byte_order.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr qkByteOrder native_order =
    std::endian::native == std::endian::big ? qkBIG_ENDIAN : qkLITTLE_ENDIAN;

template <class Number>
Number convert(const void* source, qkByteOrder order) {
    std::array<char, sizeof(Number)> bytes;
    // Copying the bytes puts no alignment demand on the source.
    std::memcpy(bytes.data(), source, bytes.size());
    // On a little-endian machine, big-endian bytes 00 00 01 02 are reversed to give 258.
    if (order != native_order)
        std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<Number>(bytes);
}

} // namespace

int qkByteOrderHandler::int32(const void* bytes) const {
    return convert<int>(bytes, the_integer_order);
}

double qkByteOrderHandler::real64(const void* bytes) const {
    return convert<double>(bytes, the_real_order);
}
