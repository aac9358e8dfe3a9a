/*
 * Converts text between a code page and UTF-16. Four East Asian code pages go through iconv, with
 * a conversion opened and closed in each call. For any other page, or when iconv fails, incoming
 * text is read as UTF-8 if all of it is valid and as code page 1252 if not. The way back takes a
 * single UTF-16 unit and gives UTF-8 for those other pages, so bytes that were read as 1252 do not
 * come back the same. What cannot be written becomes "?".
 */
#include "font/code_page.h"

#include <iconv.h>

namespace {

/// The units of code page 1252 from 0x80 to 0x9F; the five that it leaves unassigned keep their
/// own value. The other bytes are the same as their units.
constexpr char16_t windows_1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Null sends the callers to the conversions that do without iconv.
const char* iconv_name(int code_page) {
    switch (code_page) {
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    default:
        return nullptr;
    }
}

/// An open conversion, closed on every way out.
class Conversion {
public:
    Conversion(const char* to, const char* from) : the_handle(iconv_open(to, from)) {}
    // A copy would close the same handle twice.
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    ~Conversion() {
        if (valid())
            iconv_close(the_handle);
    }

    // iconv_open reports failure as -1 cast to the handle type, not as null.
    bool valid() const { return the_handle != reinterpret_cast<iconv_t>(-1); }

    /// The whole input converted, or false when some of it cannot be.
    bool run(std::string_view in, std::string& out) {
        // Four bytes for each input byte leave room to spare, as a one-byte character becomes one
        // two-byte unit. Were it ever short, iconv would fail and so would `run`.
        out.assign(in.size() * 4 + 8, '\0');
        // iconv takes a non-const pointer but does not write to the input.
        char* in_at = const_cast<char*>(in.data());
        std::size_t in_left = in.size();
        char* out_at = out.data();
        std::size_t out_left = out.size();
        if (iconv(the_handle, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1))
            return false;
        out.resize(out.size() - out_left);
        return in_left == 0;
    }

private:
    iconv_t the_handle;
};

/// The code point of a UTF-8 sequence at `at`, which moves past it, or -1 when it is not valid.
long next_utf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    // The lead byte tells how many bytes follow. 0x80 to 0xBF only continue a sequence, 0xC0 and
    // 0xC1 could only start overlong forms, and from 0xF5 on the code would exceed 0x10FFFF.
    const int extra = lead < 0x80   ? 0
                      : lead < 0xC2 ? -1
                      : lead < 0xE0 ? 1
                      : lead < 0xF0 ? 2
                      : lead < 0xF5 ? 3
                                    : -1;
    if (extra < 0 || at + extra >= text.size())
        return -1;
    // The mask keeps the payload bits of the lead. For E2 82 AC, `extra` is 2 and the mask 0x0F,
    // so the code grows from 0x2 to 0x82 to 0x20AC.
    long code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const unsigned next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must reach.
    static constexpr long smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    at += static_cast<std::size_t>(extra) + 1;
    return code;
}

bool utf8_to_utf16(std::string_view text, std::u16string& out) {
    out.clear();
    for (std::size_t at = 0; at < text.size();) {
        const long code = next_utf8(text, at);
        if (code < 0)
            return false;
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
        } else {
            // Beyond 0xFFFF a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, which
            // gives 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return true;
}

std::u16string windows_1252_to_utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte >= 0x80 && byte < 0xA0 ? windows_1252_high[byte - 0x80] : char16_t{byte};
    }
    return out;
}

// UTF-8 has to come first because the 1252 reading accepts any bytes. A lone E9 lacks its two
// following bytes, so the whole text is read as 1252 and gives 0x00E9.
std::u16string system_to_utf16(std::string_view text) {
    std::u16string out;
    return utf8_to_utf16(text, out) ? out : windows_1252_to_utf16(text);
}

std::string utf16_to_utf8(char16_t unit) {
    // Half of a surrogate pair is no character by itself and has no UTF-8 form.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return "?";
    std::string out;
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
    return out;
}

} // namespace

std::u16string qv_code_page_to_utf16(std::string_view text, int code_page) {
    const char* const name = iconv_name(code_page);
    if (!name)
        return system_to_utf16(text);
    // Naming the byte order keeps iconv from putting a byte order mark in front.
    Conversion conversion("UTF-16LE", name);
    std::string bytes;
    if (!conversion.valid() || !conversion.run(text, bytes))
        return system_to_utf16(text);
    std::u16string out(bytes.size() / 2, u'\0');
    // Joins the bytes low one first, whatever the byte order of the machine.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return out;
}

std::string qv_utf16_to_code_page(char16_t unit, int code_page) {
    const char* const name = iconv_name(code_page);
    if (!name)
        return utf16_to_utf8(unit);
    Conversion conversion(name, "UTF-16LE");
    const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    std::string out;
    // Reached also for half of a surrogate pair, which iconv cannot convert alone.
    if (!conversion.valid() || !conversion.run(std::string_view(bytes, 2), out))
        return "?";
    return out;
}
