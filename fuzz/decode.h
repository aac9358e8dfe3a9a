#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

/// Reads a stream object from the fuzzer's bytes, and hands it over only when the read succeeded.
template <class Object>
bool read_from(const std::uint8_t* data, std::size_t size, Object& object) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    return !object.read(in).fail();
}

/// Whatever reads must write itself again as a stream that reads back the same.
template <class Object>
void expect_to_stream_again(const Object& object) {
    std::stringstream stream;
    object.write(stream);
    Object again;
    if (again.read(stream).fail() || !(again == object))
        __builtin_trap();
}
