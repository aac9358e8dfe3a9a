/*
 * Turns rows of pixels into run-length text and back, with six bits to a character.
 * encode_tcol_row groups equal neighbours and writes each run as an optional count prefix and four
 * colour digits. Both row decoders go through gs_decode_vell_row, which takes the prefix with
 * gs_vell_run_length, then a colour or a palette index, and hands each run back to be filled into
 * the caller's array.
 */
#include "texture/vell_image_code.h"

#include <qvs/base/text_buffer.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int digit_base = 64;

// Maps '0' to 'o' onto 0 to 63: '0' is 48, and 48 + 16 = 64 leaves 0, while 'o' is 111 and 127
// leaves 63. Characters outside that range wrap round without an error.
int digit_of(char c) {
    return (static_cast<unsigned char>(c) + 16) % digit_base;
}

char character_of(int digit) {
    return static_cast<char>('0' + (digit & (digit_base - 1)));
}

/// The count digits of a prefix. A 'p' reads as digit 0, but counts as 64 in its place.
int count_of(std::string_view code, int& pos, int ndigits) {
    if (static_cast<int>(code.size()) - pos < ndigits) {
        pos = static_cast<int>(code.size());
        return -1;
    }
    int count = 0, beyond = 0;
    for (int i = 0; i < ndigits; ++i) {
        const char c = code[pos + i];
        count = count * digit_base + digit_of(c);
        // In "+p0" the 'p' is worth 64 << 6, so the count is 4096, one more than "+oo" can say.
        if (c == 'p')
            beyond += digit_base << (6 * (ndigits - 1 - i));
    }
    pos += ndigits;
    return count + beyond;
}

/// The prefix character and digit count of a run, or none for a single pixel.
struct Prefix {
    char mark;
    int ndigits;
};

Prefix prefix_of(int run) {
    if (run < 2)
        return {0, 0};
    if (run < digit_base)
        return {'*', 1};
    if (run < digit_base * digit_base)
        return {'+', 2};
    // Three digits reach 262143. A longer run would lose its high bits in index_to_code, so
    // max_run must stay within that.
    return {'&', 3};
}

} // namespace

int gs_vell_run_length(std::string_view code, int& pos) {
    const char c = code[pos++];
    switch (c) {
    case '*':
        return count_of(code, pos, 1);
    case '+':
        return count_of(code, pos, 2);
    case '&':
        return count_of(code, pos, 3);
    case '\n':
        return 0;
    default:
        if (c >= '0' && c <= 'o') {
            // The character is the first digit of the item itself, so step back and leave it for
            // the caller to read.
            --pos;
            return 1;
        }
        qvSerr(qvERR_IMAGE_CODE_BAD_CHARACTER);
        return 1;
    }
}

qvPixelWord gs_vell_palette_pixel(const gsVellPalette& palette, int index) {
    if (index < 0 || index >= 1 << palette.bits) {
        qvSerr(qvERR_IMAGE_CODE_INDEX_RANGE);
        return static_cast<qvPixelWord>(gsVellImageCoder::the_alpha_255);
    }
    const short* rgb = palette.rgb + 3 * index;
    return gsVellImageCoder::rgb_to_pixel(static_cast<qvPixelWord>(gsVellImageCoder::the_alpha_255),
                                          rgb);
}

int gsVellImageCoder::encode_tcol_row(const qvPixelWord* pixels, int n, qvString& out) {
    const int before = out.length();
    // One mark, three count digits and four colour digits fill this exactly. There is no
    // terminator, so concat needs the size.
    char item[8];
    for (int i = 0; i < n;) {
        // Whole words are compared, so pixels that differ only in alpha make separate runs.
        int end = i + 1;
        while (end < n && pixels[end] == pixels[i] && end - i < max_run)
            ++end;
        const Prefix prefix = prefix_of(end - i);
        int size = 0;
        if (prefix.mark) {
            item[size++] = prefix.mark;
            index_to_code(end - i, item + size, prefix.ndigits);
            size += prefix.ndigits;
        }
        pixel_to_code(pixels[i], item + size);
        out.concat(item, size + 4);
        i = end;
    }
    return out.length() - before;
}

int gsVellImageCoder::decode_tcol_row(const char* code, int length, qvPixelWord* pixels,
                                      int& npixels) {
    int filled = 0;
    return gs_decode_vell_row(std::string_view(code, std::max(length, 0)), nullptr, npixels,
                              [&](qvPixelWord pixel, int count) {
                                  std::fill_n(pixels + filled, count, pixel);
                                  filled += count;
                              });
}

int gsVellImageCoder::decode_pcol_row(const char* code, int length, int bits, const short* palette,
                                      qvPixelWord* pixels, int& npixels) {
    const gsVellPalette colours{bits, palette};
    int filled = 0;
    return gs_decode_vell_row(std::string_view(code, std::max(length, 0)), &colours, npixels,
                              [&](qvPixelWord pixel, int count) {
                                  std::fill_n(pixels + filled, count, pixel);
                                  filled += count;
                              });
}

int gsVellImageCoder::get_run_length(const char* code, int& pos) {
    const std::string_view text(code, std::strlen(code));
    if (pos < 0 || pos >= static_cast<int>(text.size()))
        return 0;
    // A prefix cut short gives -1, which becomes 0 here, the same as a line feed or a position
    // outside the text.
    return std::max(gs_vell_run_length(text, pos), 0);
}

void gsVellImageCoder::pixel_to_code(qvPixelWord pixel, char* code) {
    unsigned char r, g, b, a;
    decode(static_cast<std::uint32_t>(pixel), r, g, b, a);
    // Green (0, 255, 0) is 65280, or digits 0, 15, 60, 0, written "0?l0". Alpha is dropped, and
    // code_to_pixel puts 255 in its place.
    index_to_code(r << 16 | g << 8 | b, code, 4);
}

qvPixelWord gsVellImageCoder::code_to_pixel(const char* code) {
    const int value = code_to_index(code, 4);
    return static_cast<qvPixelWord>(
        encode(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF, 255));
}

void gsVellImageCoder::index_to_code(int value, char* code, int ndigits) {
    // Fills from the last place back: 100 in two digits is 1 and 36, written "1T".
    for (int i = ndigits - 1; i >= 0; --i) {
        code[i] = character_of(value);
        value >>= 6;
    }
}

int gsVellImageCoder::code_to_index(const char* code, int ndigits) {
    int value = 0;
    for (int i = 0; i < ndigits; ++i)
        value = value * digit_base + digit_of(code[i]);
    return value;
}
