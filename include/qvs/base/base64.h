#pragma once

#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/utility/string.h>

/// The Base64 text of RFC 4648, padded, without line breaks.
std::string base64_encode(const unsigned char* bytes, unsigned count);

/// Decodes up to the first character that is not in the alphabet, be it padding or anything else.
std::string base64_decode(const std::string& text);

/// Base64 text for byte arrays and doubles.
class gsBase64 {
public:
    gsBase64() = delete;

    static utString base64_characters();

    static utString encode(const char* bytes, int count);
    static utString encode(const charcoPageArr& bytes);
    /// The double's eight bytes, most significant first.
    static utString encode(double value);

    /// Appends to what the array holds.
    static void decode(const utString& text, charcoPageArr& bytes);
    /// Returns 0, with a value of 0, unless the text holds exactly eight bytes.
    static int decode(const utString& text, double& value);

    static void append_chars_to_array(const char* bytes, int count, charcoPageArr& array);
};
