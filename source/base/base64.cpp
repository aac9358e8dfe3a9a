/*
 * Converts bytes to Base64 text and back through two free functions, with gsBase64 adapting them
 * to strings, page arrays and doubles. Both directions shift their input into an unsigned
 * accumulator and count in pending the bits not yet used. Doubles pass through text_order, so
 * their text has one byte order on every platform.
 */
#include <qvs/base/base64.h>

#include <qvs/platform/utility/byte_order.h>

#include <algorithm>
#include <span>

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int digit_bits = 6;
constexpr int byte_bits = 8;
constexpr std::size_t group_length = 4;

constexpr qkByteOrderHandler text_order(qkBIG_ENDIAN, qkBIG_ENDIAN);

} // namespace

std::string base64_encode(const unsigned char* bytes, unsigned count) {
    std::string text;
    unsigned bits = 0;
    int pending = 0;
    for (const unsigned char byte : std::span(bytes, count)) {
        bits = bits << byte_bits | byte;
        // Bits already written stay in the accumulator, and the remainder by 64 masks them off.
        // For the single byte 77, 77 >> 2 gives digit 19, 'T', and two bits stay pending.
        for (pending += byte_bits; pending >= digit_bits; pending -= digit_bits)
            text += alphabet[(bits >> (pending - digit_bits)) % alphabet.size()];
    }
    // The leftover bits are filled with zeros on the right: 77 << 4 leaves digit 16, 'Q', and
    // padding makes the text "TQ==".
    if (pending > 0)
        text += alphabet[(bits << (digit_bits - pending)) % alphabet.size()];
    while (text.size() % group_length != 0)
        text += '=';
    return text;
}

std::string base64_decode(const std::string& text) {
    std::string bytes;
    unsigned bits = 0;
    int pending = 0;
    for (const char character : text) {
        const std::size_t digit = alphabet.find(character);
        // Decoding ends at the first character outside the alphabet, be it '=' or a line break,
        // and keeps the bytes found so far.
        if (digit == std::string_view::npos)
            break;
        bits = bits << digit_bits | static_cast<unsigned>(digit);
        pending += digit_bits;
        if (pending >= byte_bits) {
            pending -= byte_bits;
            bytes += static_cast<char>(bits >> pending);
        }
    }
    return bytes;
}

utString gsBase64::base64_characters() {
    return utString(alphabet);
}

utString gsBase64::encode(const char* bytes, int count) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes), std::max(count, 0));
}

utString gsBase64::encode(const charcoPageArr& bytes) {
    // The temporary string makes the bytes contiguous and lives until the call returns.
    return encode(std::string(bytes.begin(), bytes.end()).data(), bytes.size());
}

utString gsBase64::encode(double value) {
    const double ordered = text_order.real64(&value);
    return encode(reinterpret_cast<const char*>(&ordered), sizeof ordered);
}

void gsBase64::decode(const utString& text, charcoPageArr& bytes) {
    const std::string decoded = base64_decode(text.str());
    append_chars_to_array(decoded.data(), static_cast<int>(decoded.size()), bytes);
}

int gsBase64::decode(const utString& text, double& value) {
    const std::string bytes = base64_decode(text.str());
    // Text of any other decoded length gives the value 0 and the result 0.
    const bool is_double = bytes.size() == sizeof value;
    value = is_double ? text_order.real64(bytes.data()) : 0;
    return is_double;
}

void gsBase64::append_chars_to_array(const char* bytes, int count, charcoPageArr& array) {
    for (int i = 0; i < count; ++i)
        array.append(bytes[i]);
}
