#pragma once

#include <qvs/base/error.h>
#include <qvs/base/error_codes.h>
#include <qvs/texture/image.h>

#include <cstdint>
#include <string_view>

/// The palette of a coded row: red, green and blue shorts for each of 2^bits entries.
struct gsVellPalette {
    int bits;
    const short* rgb;
};

/// The count of the run whose prefix starts at `pos`, stepping past the prefix, or -1 when the
/// code ends inside it (then `pos` is the end).
int gs_vell_run_length(std::string_view code, int& pos);

/// The opaque pixel of an index, or black after reporting error 1700 for one beyond the palette.
qvPixelWord gs_vell_palette_pixel(const gsVellPalette& palette, int index);

/// Decodes a coded row of true colour, or of palette indices when a palette is given, handing
/// each run to `append(pixel, count)`, and never more than `npixels` pixels in all. Reports and
/// counts as `gsVellImageCoder::decode_tcol_row` says, and returns false when the code ends inside
/// a prefix or an item.
template <class Append>
bool gs_decode_vell_row(std::string_view code, const gsVellPalette* palette, int& npixels,
                        Append append) {
    const int item = palette ? 2 : 4;
    const int length = static_cast<int>(code.size());
    std::int64_t produced = 0;
    int pos = 0;
    while (pos < length) {
        const int run = gs_vell_run_length(code, pos);
        if (run < 0 || length - pos < item) {
            qvSerr(qvERR_IMAGE_CODE_TOO_SHORT);
            npixels = static_cast<int>(produced);
            return false;
        }
        const char* at = code.data() + pos;
        const qvPixelWord pixel =
            palette ? gs_vell_palette_pixel(*palette, gsVellImageCoder::code_to_index(at, 2))
                    : gsVellImageCoder::code_to_pixel(at);
        pos += item;
        if (produced + run > npixels) {
            qvSerr(qvERR_IMAGE_CODE_TOO_MANY_PIXELS);
            append(pixel, static_cast<int>(npixels - produced));
            return true;
        }
        append(pixel, run);
        produced += run;
    }
    if (produced < npixels)
        qvSerr(qvERR_IMAGE_CODE_TOO_SHORT);
    npixels = static_cast<int>(produced);
    return true;
}
