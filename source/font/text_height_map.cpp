/*
 * Finds the text height whose letters come out at a wanted pixel height. The first query or print
 * measures a sample letter at each text height up to the maximum, then inverts that table into
 * the_mapping, which is indexed by letter height. Beyond the table a ratio may stand in. Without a
 * device context each measured height stays at 1.
 */
#include <qvs/font/text_height_map.h>

#include "font/window_device_context.h"

#include <qvs/platform/gdi/device_context.h>
#include <qvs/platform/utility/saturate.h>

#include <cmath>
#include <ostream>
#include <vector>

gsTextHeightMap::gsTextHeightMap(const char* face, qvRenderer* renderer)
    : the_face_name(face ? face : ""), the_renderer(renderer) {}

gsTextHeightMap::gsTextHeightMap(const char* face, void* device_context)
    : the_face_name(face ? face : ""),
      the_device_context(static_cast<gdDeviceContext*>(device_context)) {}

gsTextHeightMap::~gsTextHeightMap() = default;

// With a renderer the context is looked up anew and may be null; the one given at construction
// serves only without a renderer.
gdDeviceContext* gsTextHeightMap::device_context() const {
    return the_renderer ? qv_window_device_context(the_renderer) : the_device_context;
}

void gsTextHeightMap::calculate_mapping() {
    const int most = std::max(the_maximum_text_height, 0);
    std::vector<int> letter(static_cast<std::size_t>(most) + 1, 1);
    if (gdDeviceContext* dc = device_context()) {
        // Font heights are logical units; the letters are measured in pixels.
        gdPoint ends[2] = {{0, 0}, {1000, 0}};
        dc->to_device(ends);
        const int d = std::abs(ends[1].x - ends[0].x);
        // If 1000 logical units cover 500 pixels, the ratio is 2 and a height of 10 pixels is
        // requested as 20 units.
        const double ratio = d == 0 ? 1.0 : 1000.0 / d;
        gdGlyphBitmap glyph;
        for (int h = 1; h <= most; ++h) {
            // A height that cannot be measured keeps the letter height of the one below.
            letter[h] = letter[h - 1];
            gdFontRequest request;
            request.face = the_face_name;
            request.height = ut_saturate(h * ratio);
            std::shared_ptr<const gdFont> font = gdFont::create(request);
            if (!font)
                continue;
            std::shared_ptr<const gdFont> previous = dc->select_font(std::move(font));
            if (dc->glyph_bitmap(static_cast<unsigned char>(the_character), {}, glyph) &&
                !glyph.bits.empty())
                letter[h] = glyph.metrics.black_box_y;
            dc->select_font(std::move(previous));
        }
    }

    the_maximum_letter_height = letter[most];
    the_mapping = std::make_unique<int[]>(static_cast<std::size_t>(the_maximum_letter_height) + 1);
    the_mapping[0] = 0;
    int h = 0;
    for (int l = 1; l <= the_maximum_letter_height; ++l) {
        // Takes the greatest text height whose letters still fit in l. Letters of 1, 1, 2 and 4
        // pixels at text heights 1 to 4 give mapping entries 2, 3, 3 and 4.
        while (h < most && letter[h + 1] <= l)
            ++h;
        the_mapping[l] = h;
    }
    // A letter taller than the last one would stop the walk early; the top entry still has to give
    // the greatest text height.
    the_mapping[the_maximum_letter_height] = most;
    the_estimate_ratio =
        the_maximum_letter_height > 0 ? static_cast<double>(most) / the_maximum_letter_height : 1.0;
}

// Returns -1 below 1, and above the table when estimating is off; qvFontBase::select_font() then
// uses the maximum text height.
int gsTextHeightMap::letter_to_text_height(int letter_height) {
    if (!the_mapping)
        calculate_mapping();
    if (letter_height < 1)
        return -1;
    if (letter_height <= the_maximum_letter_height)
        return the_mapping[letter_height];
    return the_estimate_large_heights ? ut_saturate(letter_height * the_estimate_ratio) : -1;
}

void gsTextHeightMap::print(std::ostream& out) {
    if (!the_mapping)
        calculate_mapping();
    out << "gsTextHeightMap {\n"
        << " face name " << the_face_name << "\n"
        << " renderer " << static_cast<const void*>(the_renderer) << "\n"
        << " character " << the_character << "\n"
        << " maximum text height " << the_maximum_text_height << "\n"
        << " maximum letter height " << the_maximum_letter_height << "\n";
    if (the_mapping) {
        out << "============================\n"
            << "letter height, text height \n";
        for (int l = 1; l <= the_maximum_letter_height; ++l)
            out << l << "  ,  " << the_mapping[l] << "\n";
        out << "============================\n";
    } else {
        out << "the_mapping_height array pointer is 0\n";
    }
    out << "the_estimate_large_heights flag is " << the_estimate_large_heights << "\n"
        << "the_estimate_ratio is " << the_estimate_ratio << "\n"
        << "}\n";
}

std::ostream& operator<<(std::ostream& out, gsTextHeightMap& map) {
    map.print(out);
    return out;
}
