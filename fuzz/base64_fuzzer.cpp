#include <qvs/base/base64.h>

#include <cstdint>
#include <string>

// The input is Base64 text. Whatever decodes must encode to the text it came from, up to the
// padding; and any bytes must encode to text that decodes to them again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = base64_decode(text);
    const std::string encoded =
        base64_encode(reinterpret_cast<const unsigned char*>(decoded.data()),
                      static_cast<unsigned>(decoded.size()));
    if (base64_decode(encoded) != decoded)
        __builtin_trap();
    if (encoded.size() < 4 * ((decoded.size() + 2) / 3))
        __builtin_trap();
    const std::string again = base64_decode(
        base64_encode(reinterpret_cast<const unsigned char*>(data), static_cast<unsigned>(size)));
    if (again != text)
        __builtin_trap();

    charcoPageArr bytes;
    gsBase64::decode(utString(text), bytes);
    if (bytes.size() != static_cast<int>(decoded.size()))
        __builtin_trap();
    if (gsBase64::encode(bytes).str() != encoded)
        __builtin_trap();
    double value = 1;
    if (gsBase64::decode(utString(text), value)) {
        if (decoded.size() != sizeof value ||
            (value == value && gsBase64::encode(value).str() != encoded))
            __builtin_trap();
    } else if (value != 0) {
        __builtin_trap();
    }
    return 0;
}
