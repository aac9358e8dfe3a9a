/*
 * Turns charstring text into encrypted bytes and sets them into the text of a font. charstring()
 * looks each word up as an operator or writes it as a number; subr() and glyph() store the results
 * in the order of the calls. private_text() lays those entries out, and as_pfa() and as_pfb()
 * encrypt that text a second time, as a whole, before they frame it.
 */
#include "support/type1_font.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

/// The operators' codes; those of two bytes start with the escape 12.
const std::map<std::string, std::vector<int>, std::less<>>& operator_codes() {
    static const std::map<std::string, std::vector<int>, std::less<>> codes = {
        {"hstem", {1}},
        {"vstem", {3}},
        {"vmoveto", {4}},
        {"rlineto", {5}},
        {"hlineto", {6}},
        {"vlineto", {7}},
        {"rrcurveto", {8}},
        {"closepath", {9}},
        {"callsubr", {10}},
        {"return", {11}},
        {"hsbw", {13}},
        {"endchar", {14}},
        {"rmoveto", {21}},
        {"hmoveto", {22}},
        {"vhcurveto", {30}},
        {"hvcurveto", {31}},
        {"dotsection", {12, 0}},
        {"vstem3", {12, 1}},
        {"hstem3", {12, 2}},
        {"seac", {12, 6}},
        {"sbw", {12, 7}},
        {"div", {12, 12}},
        {"callothersubr", {12, 16}},
        {"pop", {12, 17}},
        {"setcurrentpoint", {12, 33}},
    };
    return codes;
}

/// A number in the shortest of the format's four forms.
void put_number(std::string& out, long value) {
    if (value >= -107 && value <= 107) {
        out += static_cast<char>(value + 139);
    } else if (value >= 108 && value <= 1131) {
        // The first byte carries the range and the high part: 500 leaves 392, so the bytes are 248
        // and 136. The negative form mirrors this: -500 gives 252 and 136.
        out += static_cast<char>((value - 108) / 256 + 247);
        out += static_cast<char>((value - 108) % 256);
    } else if (value >= -1131 && value <= -108) {
        out += static_cast<char>((-value - 108) / 256 + 251);
        out += static_cast<char>((-value - 108) % 256);
    } else {
        // Four bytes follow, the highest first. The unsigned cast gives negative values their
        // two's complement bits.
        out += static_cast<char>(255);
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
    }
}

// A .pfb segment: the marker 128, the type, then the length with its lowest byte first, so that
// 300 bytes read 44, 1, 0, 0.
std::string segment(int type, const std::string& bytes) {
    std::string out = {static_cast<char>(128), static_cast<char>(type)};
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((bytes.size() >> shift) & 0xFF);
    return out + bytes;
}

// The 512 zeros run as plain numbers after the encrypted part closes; cleartomark then drops them,
// down to the mark that private_text() pushes.
std::string trailer() {
    std::string zeros;
    for (int i = 0; i < 8; ++i)
        zeros += std::string(64, '0') + "\n";
    return zeros + "cleartomark\n";
}

} // namespace

std::string Type1Font::encrypt(std::string_view plain, std::uint16_t key) {
    std::string out;
    for (const char c : plain) {
        const auto cipher = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ (key >> 8));
        // The next key depends on the cipher byte, not the plain one. From key 4330 a zero byte
        // gives 16 and the key 48945, so a second zero gives 191. The unsigned factor keeps the
        // product out of int, which it could overflow.
        key = static_cast<std::uint16_t>((cipher + key) * 52845u + 22719u);
        out += static_cast<char>(cipher);
    }
    return out;
}

std::string Type1Font::charstring(std::string_view program) {
    std::string plain(4, '\0');
    std::istringstream words{std::string(program)};
    std::string word;
    while (words >> word) {
        if (const auto found = operator_codes().find(word); found != operator_codes().end()) {
            for (const int code : found->second)
                plain += static_cast<char>(code);
        } else {
            char* end = nullptr;
            const long value = std::strtol(word.c_str(), &end, 10);
            // The whole word has to be a number, so a misspelt operator throws instead of passing
            // as 0.
            if (*end != '\0')
                throw std::invalid_argument("not a charstring word: " + word);
            put_number(plain, value);
        }
    }
    return encrypt(plain, 4330);
}

// The number goes into the key alone. As private_text() sizes the array by the count of entries,
// numbers have to stay below that count.
void Type1Font::subr(int number, std::string_view program) {
    the_subrs.push_back({"dup " + std::to_string(number), charstring(program)});
}

void Type1Font::glyph(std::string_view name, std::string_view program) {
    the_glyphs.push_back({"/" + std::string(name), charstring(program)});
}

void Type1Font::standard_subrs() {
    subr(0, "3 0 callothersubr pop pop setcurrentpoint return");
    subr(1, "0 1 callothersubr return");
    subr(2, "0 2 callothersubr return");
    subr(3, "return");
}

std::string Type1Font::clear_text() const {
    const std::string& n = line_end;
    return "%!PS-AdobeFont-1.0: QvsTest 1.0" + n + "11 dict begin" + n + header +
           "/FontName /QvsTest def" + n + "/FontType 1 def" + n + encoding + n + "currentdict end" +
           n + "currentfile eexec" + n;
}

std::string Type1Font::private_text() const {
    std::string out = "dup /Private 8 dict dup begin\n"
                      "/RD {string currentfile exch readstring pop} executeonly def\n"
                      "/ND {noaccess def} executeonly def\n"
                      "/NP {noaccess put} executeonly def\n" +
                      private_dictionary;
    out += "/Subrs " + std::to_string(the_subrs.size()) + " array\n";
    // The length in front tells a reader where the bytes end, since encrypted bytes may look like
    // blanks or line ends.
    for (const Entry& entry : the_subrs)
        out +=
            entry.key + " " + std::to_string(entry.bytes.size()) + " RD " + entry.bytes + " NP\n";
    // The font dictionary that clear_text() leaves on the stack lies below the name and the
    // dictionary of /Private, hence the index of 2.
    out += "ND\n2 index /CharStrings " + std::to_string(the_glyphs.size()) + " dict dup begin\n";
    for (const Entry& entry : the_glyphs)
        out +=
            entry.key + " " + std::to_string(entry.bytes.size()) + " -| " + entry.bytes + " ND\n";
    return out + "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\n"
                 "mark currentfile closefile\n";
}

std::string Type1Font::as_pfa(const std::string& clear, const std::string& plain) const {
    const std::string cipher = encrypt(std::string(4, '\0') + plain, 55665);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < cipher.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(cipher[i]);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
        // Breaks after 64 digits. When the cipher's length divides by 32, an empty line precedes
        // the trailer.
        if (i % 32 == 31)
            hex += line_end;
    }
    return clear + hex + line_end + trailer();
}

// Text, binary and text segments, then the end marker, which has no length. The first cipher byte
// is 217, which is no hex digit, so a reader can tell the binary form.
std::string Type1Font::as_pfb(const std::string& clear, const std::string& plain) {
    return segment(1, clear) + segment(2, encrypt(std::string(4, '\0') + plain, 55665)) +
           segment(1, trailer()) + std::string{static_cast<char>(128), 3};
}
