#include <qvs/base/error.h>

#include "lay_out.h"
#include "scratch_folder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

/// Takes a part of the input that starts with its length, two bytes low first.
std::string_view take_part(std::string_view& input) {
    if (input.size() < 2)
        return input = {};
    const std::size_t length = static_cast<std::uint8_t>(input[0]) |
                               static_cast<std::size_t>(static_cast<std::uint8_t>(input[1])) << 8;
    input.remove_prefix(2);
    const std::string_view part = input.substr(0, length);
    input.remove_prefix(part.size());
    return part;
}

/// The private part enciphered for eexec, after four leading bytes.
std::string encrypt(std::string_view plain) {
    std::uint16_t key = 55665;
    std::string out;
    for (const char c : std::string(4, '\0') + std::string(plain)) {
        const auto cipher = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ (key >> 8));
        key = static_cast<std::uint16_t>((cipher + key) * 52845u + 22719u);
        out += static_cast<char>(cipher);
    }
    return out;
}

std::string segment(int type, std::string_view bytes) {
    std::string out = {static_cast<char>(128), static_cast<char>(type)};
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((bytes.size() >> shift) & 0xFF);
    return out.append(bytes);
}

std::string hexadecimal(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += digits[static_cast<std::uint8_t>(bytes[i]) >> 4];
        out += digits[static_cast<std::uint8_t>(bytes[i]) & 15];
        if (i % 32 == 31)
            out += '\n';
    }
    return out;
}

} // namespace

// The input is a byte of flags, the AFM text, the clear text and the private part in plain; the
// two texts start with their lengths. Bit 0 of the flags picks a .pfb over a .pfa. The private
// part is enciphered and framed here, so that mutations reach the charstrings; bit 1 writes the
// rest of the input as the program as it is, to try the framing itself. The reader opens files
// by name, so everything goes through a folder of this process's own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder("type1_font_fuzzer");
    static const bool once = [] {
        qv_set_error_function([](int) {});
        return true;
    }();
    (void)once;
    if (size < 1)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool binary = data[0] & 1;
    const std::string afm = folder.write("font.afm", take_part(input));
    const char* const program_name = binary ? "font.pfb" : "font.pfa";
    std::string program;
    if (data[0] & 2) {
        program = folder.write(program_name, input);
    } else {
        const std::string_view clear = take_part(input);
        const std::string cipher = encrypt(input);
        program = folder.write(program_name, binary ? segment(1, clear) + segment(2, cipher)
                                                    : std::string(clear) + hexadecimal(cipher));
    }

    const qvTextFont font(qvFONT_ADOBE_TYPE1, program.c_str(), afm.c_str(), 0, 0, 0);
    if (font.status() != qvFONT_OK)
        return 0;
    // Every glyph that was read must polygonise, and text of them lay out with their kerning.
    for (int i = 0; i < font.glyphs().nelements(); ++i) {
        if (qvCharacter* const glyph = font.glyphs().entry(i)->outline())
            glyph->outline(qvDO_REGENERATE_CURVE, 0.01, 250);
    }
    lay_out_glyphs(font);
    return 0;
}
