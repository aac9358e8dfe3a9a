#include <qvs/base/char_buffer.h>
#include <qvs/base/stream_buffer.h>
#include <qvs/base/stream_utils.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/utility/string.h>

#include <cstdint>
#include <istream>
#include <sstream>
#include <string>

namespace {

template <class Value>
using Writer = std::ostream& (*)(std::ostream&, const Value&);
template <class Value>
using Reader = std::istream& (*)(std::istream&, Value&);

/// Writes a value read and reads it back: the encoding must give the same value again.
template <class Value>
void expect_round_trip(const Value& value, Writer<Value> write, Reader<Value> read) {
    std::stringstream stream;
    write(stream, value);
    Value again{};
    if (read(stream, again).fail() || !(again == value))
        __builtin_trap();
}

/// Reads a value, and when it arrived whole, expects it to make the round trip.
template <class Value>
void read_and_round_trip(std::istream& in, Writer<Value> write, Reader<Value> read) {
    if (Value value{}; read(in, value))
        expect_round_trip(value, write, read);
}

} // namespace

// The first byte is the size of the blocks that the stream buffer moves; each byte after it
// chooses what to read next from the rest, through a stream over a byte buffer. Whatever was read
// whole must write and read back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int block_size = 1 + data[0] % 64;
    const std::size_t choices = 1 + data[1] % 16;
    if (size < 2 + choices)
        return 0;
    charcoPageArr bytes;
    for (std::size_t i = 2 + choices; i < size; ++i)
        bytes.append(static_cast<char>(data[i]));
    gsCharBuffCoChar buffer(&bytes);
    basic_gsStreambuf streambuf(&buffer, block_size, std::ios::in);
    std::istream in(&streambuf);
    for (std::size_t i = 0; i < choices && in; ++i) {
        switch (data[2 + i] % 8) {
        case 0: {
            int value = 0;
            if (gsStreamUtils::read_bool(in, value) && value != 0 && value != 1)
                __builtin_trap();
            break;
        }
        case 1: {
            double value = 0;
            if (gsStreamUtils::read_double(in, value) && value == value)
                expect_round_trip<double>(
                    value,
                    [](std::ostream& out, const double& v) -> std::ostream& {
                        return gsStreamUtils::write_double(out, v);
                    },
                    gsStreamUtils::read_double);
            break;
        }
        case 2:
            read_and_round_trip<intcoPageArr>(in, gsStreamUtils::write, gsStreamUtils::read);
            break;
        case 3:
            read_and_round_trip<intcoPageArr>(in, gsStreamUtils::write_int32_fixed_width,
                                              gsStreamUtils::read_int32_fixed_width);
            break;
        case 4:
            read_and_round_trip<charcoPageArr>(in, gsStreamUtils::write, gsStreamUtils::read);
            break;
        case 5:
            read_and_round_trip<utString>(in, gsStreamUtils::write_string,
                                          gsStreamUtils::read_string);
            break;
        case 6: {
            giBox3 box;
            gsStreamUtils::read(in, box);
            break;
        }
        default: {
            std::ostringstream out;
            gsStreamUtils::append_stream_to_stream(in, data[2 + i], out, block_size);
            break;
        }
        }
    }
    return 0;
}
