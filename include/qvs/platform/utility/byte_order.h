#pragma once

enum qkByteOrder : int { qkBIG_ENDIAN, qkLITTLE_ENDIAN };

/// Converts numbers between this machine's byte order and that of a stream. Each conversion is its
/// own inverse, so one serves both reading and writing.
class qkByteOrderHandler {
public:
    constexpr qkByteOrderHandler(qkByteOrder integers, qkByteOrder reals)
        : the_integer_order(integers), the_real_order(reals) {}

    /// Converts the four bytes at `bytes`, which need not be aligned.
    int int32(const void* bytes) const;
    /// Converts the eight bytes at `bytes`, which need not be aligned.
    double real64(const void* bytes) const;

private:
    qkByteOrder the_integer_order;
    qkByteOrder the_real_order;
};
