#include <qvs/platform/container/versioned_arr.h>

#include <bit>
#include <cstring>

std::uint64_t coVersion::next() {
    // Only ever counts up, so that data made where other data was destroyed gets a value of its
    // own.
    static std::uint64_t last = 0;
    return ++last;
}

namespace {

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ull;

std::uint64_t word(const unsigned char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

std::uint64_t round(std::uint64_t lane, std::uint64_t w) {
    return std::rotl(lane + w * prime2, 31) * prime1;
}

std::uint64_t merge(std::uint64_t hash, std::uint64_t lane) {
    return (hash ^ round(0, lane)) * prime1 + prime4;
}

} // namespace

std::uint64_t co_hash_bytes(const void* bytes, std::size_t count) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    const unsigned char* const end = at + count;
    std::uint64_t hash = prime5;
    if (count >= 32) {
        // Four lanes that do not wait for each other, so that the loop runs at the speed of memory.
        std::uint64_t a = prime1 + prime2, b = prime2, c = 0, d = 0 - prime1;
        for (; end - at >= 32; at += 32) {
            a = round(a, word(at));
            b = round(b, word(at + 8));
            c = round(c, word(at + 16));
            d = round(d, word(at + 24));
        }
        hash = std::rotl(a, 1) + std::rotl(b, 7) + std::rotl(c, 12) + std::rotl(d, 18);
        hash = merge(merge(merge(merge(hash, a), b), c), d);
    }
    hash += count;
    for (; end - at >= 8; at += 8)
        hash = std::rotl(hash ^ round(0, word(at)), 27) * prime1 + prime4;
    for (; at < end; ++at)
        hash = std::rotl(hash ^ (*at * prime5), 11) * prime1;
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    return hash ^ hash >> 32;
}
