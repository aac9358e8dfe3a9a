/*
 * Turns colours into pixel values for colour maps whose slots are laid out in a shuffled order.
 * One route computes an ordinary pixel and sends it through cube_slots; the other uses bit-shuffle
 * tables built at compile time. The hoax classes keep a 256-row table of colours by pixel, filled
 * from the_hoax on construction, so that hoax_approx can give back the colour a pixel shows. The
 * Mod332 variant then reorders those rows by inv_mod_map.
 */
#include <qvs/shading/hp_colour_approximation.h>

#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <array>
#include <ostream>

namespace {

constexpr int cube_start = 40;

/// Slots 40 to 255 of the colour map: slot 40 + 36 red + 6 green + blue level is
/// cube_slots[red][6 green + blue].
constexpr qvLong cube_slots[6][36] = {
    {255, 251, 191, 187, 127, 123, 253, 249, 189, 185, 125, 121, 239, 235, 175, 171, 111, 107,
     237, 233, 173, 169, 109, 105, 223, 219, 159, 155, 95,  91,  221, 217, 157, 153, 93,  89},
    {254, 250, 190, 186, 126, 122, 252, 248, 188, 184, 124, 120, 238, 234, 174, 170, 110, 106,
     236, 232, 172, 168, 108, 104, 222, 218, 158, 154, 94,  90,  220, 216, 156, 152, 92,  88},
    {247, 243, 183, 179, 119, 115, 245, 241, 181, 177, 117, 113, 231, 227, 167, 163, 103, 99,
     229, 225, 165, 161, 101, 97,  215, 211, 151, 147, 87,  83,  213, 209, 149, 145, 85,  81},
    {246, 242, 182, 178, 118, 114, 244, 240, 180, 176, 116, 112, 230, 226, 166, 162, 102, 98,
     228, 224, 164, 160, 100, 96,  214, 210, 150, 146, 86,  82,  212, 208, 148, 144, 84,  80},
    {207, 203, 143, 139, 79, 75, 205, 201, 141, 137, 77, 73, 199, 195, 135, 131, 71, 67,
     197, 193, 133, 129, 69, 65, 63,  59,  55,  51,  47, 43, 61,  57,  53,  49,  45, 41},
    {206, 202, 142, 138, 78, 74, 204, 200, 140, 136, 76, 72, 198, 194, 134, 130, 70, 66,
     196, 192, 132, 128, 68, 64, 62,  58,  54,  50,  46, 42, 60,  56,  52,  48,  44, 40}};

// Pixels out of range are pinned to the nearest end, so -3 reads entry 0 and 300 reads entry 255,
// and the 256-entry tables are not overrun.
int table_index(qvLong pixel) {
    return std::clamp<qvLong>(pixel, 0, 255);
}

/// Moves bit b of `value` to bit `to[b]`.
constexpr qvLong moved_bits(int value, const std::array<int, 8>& to) {
    // Bits are placed independently, so `to` must name each of 0 to 7 once for the result to stay
    // reversible.
    qvLong moved = 0;
    for (int bit = 0; bit < 8; ++bit)
        moved |= ((value >> bit) & 1) << to[bit];
    return moved;
}

/// The complement of a bit shuffle, for every byte.
constexpr std::array<qvLong, 256> shuffle_table(const std::array<int, 8>& to) {
    std::array<qvLong, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = 255 - moved_bits(i, to);
    return table;
}

} // namespace

// The two shuffles undo each other. Pixel 1 has bit 0 set, which moves to bit 2, so mod_map[1] is
// 255 - 4 = 251; inv_mod_map[251] moves the one clear bit 2 back to bit 0 and gives 255 - 254 = 1.
// Changing one list means changing the other.
constinit const std::array<qvLong, 256> qvHPHoaxMod332ColourSpaceApproximation::mod_map =
    shuffle_table({2, 5, 1, 4, 7, 0, 3, 6});
constinit const std::array<qvLong, 256> qvHPHoaxMod332ColourSpaceApproximation::inv_mod_map =
    shuffle_table({5, 2, 0, 6, 3, 1, 7, 4});

qvLong qvhp_indirect(qvLong pixel) {
    const int i = table_index(pixel);
    if (i < cube_start)
        return i;
    // Pixel 100 is 60 past the start: row 1, column 24, which holds 222. The mapping must be
    // applied once only, since a second pass moves the pixel again: 40 gives 255, and 255 gives
    // 40.
    return cube_slots[(i - cube_start) / 36][(i - cube_start) % 36];
}

qvLong qvhp_mod_332_indirect(qvLong pixel) {
    return qvHPHoaxMod332ColourSpaceApproximation::inv_mod_map[table_index(pixel)];
}

qvLong qvHPColourSpaceApproximation::approx(double red, double green, double blue) const {
    const qvLong levels[] = {ut_saturate<qvLong>(red * max(0)), ut_saturate<qvLong>(green * max(1)),
                             ut_saturate<qvLong>(blue * max(2))};
    return qvhp_indirect(pixel_of_levels(levels));
}

void qvHPColourSpaceApproximation::approx(gsColour& colour) const {
    index_by_rgb(*this, colour);
}

void qvHPColourSpaceApproximation::print(std::ostream& out) const {
    out << "qvHPColourSpaceApproximation {\n";
    qvColourSpaceApproximation::print(out);
    out << '}';
}

qvHPHoax332ColourSpaceApproximation::qvHPHoax332ColourSpaceApproximation(
    const qvColourSpaceApproximation& actual)
    : qvColourSpaceApproximation(actual), the_hoax(7, 7, 3, 0, 1, 32, 4, 1, 1.0) {
    for (int i = 0; i < 256; ++i)
        the_hoax.approx(i, the_rgb_table[i]);
}

void qvHPHoax332ColourSpaceApproximation::reorder_table(const qvLong* order) {
    // The copy is needed because rows are both read and overwritten. Row k receives former row
    // order[k], so with inv_mod_map row 251 gets the old row 1. Entries of order must lie in 0 to
    // 255.
    double former[256][3];
    std::copy(&the_rgb_table[0][0], &the_rgb_table[0][0] + 256 * 3, &former[0][0]);
    for (int k = 0; k < 256; ++k)
        std::copy(former[order[k]], former[order[k]] + 3, the_rgb_table[k]);
}

// The qualified call uses the base class's pixel computation whatever a derived class overrides.
// pixel is handed back unclamped while only the lookup is pinned, and the result points into
// the_rgb_table, so it lasts no longer than this object.
const double* qvHPHoax332ColourSpaceApproximation::shown_colour_of(const gsColour& colour,
                                                                   qvLong& pixel) const {
    double rgb[3];
    colour.rgb(rgb);
    pixel = qvColourSpaceApproximation::approx(rgb[0], rgb[1], rgb[2]);
    return the_rgb_table[table_index(pixel)];
}

void qvHPHoax332ColourSpaceApproximation::hoax_approx(const gsColour& in, gsColour& out) const {
    qvLong pixel = 0;
    const double* shown = shown_colour_of(in, pixel);
    // Copying first carries over whatever else the colour holds; the pixel and the shown
    // components then replace their own parts.
    out = in;
    out.index(pixel);
    out.red(shown[0]);
    out.green(shown[1]);
    out.blue(shown[2]);
}

void qvHPHoax332ColourSpaceApproximation::hoax_approx(const gsColour& in, float* rgb) const {
    qvLong pixel = 0;
    const double* shown = shown_colour_of(in, pixel);
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<float>(shown[c]);
}

void qvHPHoax332ColourSpaceApproximation::print(std::ostream& out) const {
    const utScopedFormat format(out);
    out << "qvHPHoax332ColourSpaceApproximation\n"
        << "Actual colour approximation is \n";
    qvColourSpaceApproximation::print(out);
    out << "Hoax colour approximation is \n";
    the_hoax.print(out);
    out << "rgb 3:3:2 table = 8|8|4 is \n";
    for (int i = 0; i < 256; ++i) {
        const double* rgb = the_rgb_table[i];
        out << i << " < " << rgb[0] << " , " << rgb[1] << " , " << rgb[2] << " > \n";
    }
    out << "}\n";
}

qvHPHoaxMod332ColourSpaceApproximation::qvHPHoaxMod332ColourSpaceApproximation(
    const qvColourSpaceApproximation& actual)
    : qvHPHoax332ColourSpaceApproximation(actual) {
    // Must follow the base constructor, which fills the rows in plain pixel order.
    reorder_table(inv_mod_map.data());
}

void qvHPHoaxMod332ColourSpaceApproximation::print(std::ostream& out) const {
    const auto print_map = [&out](const std::array<qvLong, 256>& map) {
        for (const qvLong entry : map)
            out << entry << " , ";
        out << '\n';
    };
    const utScopedFormat format(out);
    out << "qvHPHoaxMod332ColourSpaceApproximation\n";
    qvHPHoax332ColourSpaceApproximation::print(out);
    out << "mod_map is \n";
    print_map(mod_map);
    out << "inv_mod_map is \n";
    print_map(inv_mod_map);
    out << "}\n";
}
