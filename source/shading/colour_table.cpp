/*
 * Holds a growable list of colours that can be read by place or by stored colour index.
 * Constructors fill it with built-in defaults, an HSV grid or an RGB cube, the last two through
 * set(int), which checks the index-only and fixed-size flags and grows the list. Filling by table
 * type writes straight to the entries instead, without those checks, so it can size even a fixed
 * table. query takes a place, while indirect searches for a matching index, and both answer with a
 * substitute colour when they fail.
 */
#include <qvs/shading/colour_table.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int default_count = 16;

constexpr double default_rgb[default_count][3] = {
    {0, 0, 0},       {1, 1, 1},    {1, 0, 0},          {0, 1, 0},         {0, 0, 1},   {0, 1, 1},
    {1, 0, 1},       {1, 1, 0},    {1, 0.5, 0},        {0.6, 0.83, 0},    {0, 1, 0.6}, {0, 0.5, 1},
    {0.55, 0, 0.83}, {1, 0, 0.55}, {0.33, 0.33, 0.33}, {0.67, 0.67, 0.67}};

/// What a table answers for what it does not have.
constexpr gsColour black;
constexpr gsColour white(1.0, 1.0, 1.0);

} // namespace

// A negative n gives an empty table, and a growth of zero fixes the size; any other value lets set
// extend it.
qvColourTable::qvColourTable(int n, int growth, int index_only)
    : the_entries(static_cast<std::size_t>(std::max(n, 0))), the_hold_index_colour_only(index_only),
      the_fixed_size(growth == 0) {}

qvColourTable::qvColourTable(qvColourTableType type, int index_only, int fixed)
    : the_hold_index_colour_only(index_only), the_fixed_size(fixed) {
    set(type);
}

qvColourTable::qvColourTable(qvFilledColourTableType, int hues, int saturations, double value)
    : the_hold_index_colour_only(0), the_fixed_size(0) {
    for (int i = 0; i < hues; ++i) {
        const double hue = hues > 1 ? i * 360.0 / hues : 360.0;
        for (int t = 0; t < saturations; ++t) {
            // Hue varies fastest along the entries, and saturation falls from 1 in the first row
            // to 0 in the last. With 6 hues and 3 saturations, i = 2 and t = 1 give hue 120 and
            // saturation 0.5 at entry 8.
            const double saturation =
                saturations > 1 ? double(saturations - 1 - t) / (saturations - 1) : 1.0;
            const double hsv[] = {hue, saturation, value};
            set(i + t * hues, gsColour(qvHSV_COLOUR, hsv));
        }
    }
}

qvColourTable::qvColourTable(qvFilledColourTableType, int n, double low, double high)
    : the_hold_index_colour_only(0), the_fixed_size(0) {
    put_default_colours(std::min(n, default_count));
    if (n <= default_count)
        return;
    // One more level than the cube root makes the cube large enough for the rest. For n = 256 the
    // root of 240 is about 6.2, so 7 levels offer 343 colours, and the loop stops once 240 are
    // stored.
    const int levels = ut_saturate(std::pow(double(n - default_count), 1.0 / 3.0)) + 1;
    const double step = (high - low) / levels;
    int entry = default_count;
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b) {
                if (entry == n)
                    return;
                set(entry++, gsColour(low + r * step, low + g * step, low + b * step));
            }
}

void qvColourTable::set(qvColourTableType type) {
    the_type = type;
    switch (type) {
    case qvUNDEFINED_COLOUR_TABLE:
        if (the_hold_index_colour_only)
            std::fill(the_entries.begin(), the_entries.end(), gsColour(0, 0.0, 0.0, 0.0));
        break;
    case qvRGB_COLOUR_TABLE:
    case qvGRAY_SCALE_COLOUR_TABLE:
        put_default_colours(default_count);
        break;
    case qvMONO_COLOUR_TABLE:
        if (size() < 2)
            the_entries.resize(2);
        the_entries[0] = set_colour(0, 0.0, 0.0, 0.0);
        the_entries[1] = set_colour(1, 1.0, 1.0, 1.0);
        break;
    }
}

// Writes places 0 to count - 1 and keeps later entries. count must not exceed default_count, or
// default_rgb is read past its end.
void qvColourTable::put_default_colours(int count) {
    if (size() < count)
        the_entries.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto [red, green, blue] = default_rgb[i];
        the_entries[i] = set_colour(i, red, green, blue);
    }
}

void qvColourTable::set(int i, const gsColour& colour) {
    if (the_hold_index_colour_only && colour.type() != qvINDEX_COLOUR)
        return qvSerr(qvERR_COLOUR_TABLE_SET_NOT_INDEX);
    if (i < 0)
        return qvSerr(qvERR_COLOUR_TABLE_SET_NEGATIVE);
    if (the_fixed_size && i >= size())
        return qvSerr(qvERR_COLOUR_TABLE_SET_RANGE);
    if (i >= size())
        the_entries.resize(static_cast<std::size_t>(i) + 1);
    the_entries[i] = colour;
}

gsColour qvColourTable::query(int i) const {
    if (i >= 0 && i < size())
        return the_entries[i];
    qvSerr(qvERR_COLOUR_TABLE_QUERY_RANGE);
    return black;
}

gsColour qvColourTable::indirect(int index, int* error) const {
    // Searches down from place index, or from the last entry if that is lower, so the highest
    // match wins when indexes repeat. A negative index skips the loop and counts as not found.
    for (int i = std::min(index, size() - 1); i >= 0; --i) {
        if (the_entries[i].index() == index)
            return the_entries[i];
    }
    // *error is written only on failure, so the caller must clear it beforehand; passing it also
    // replaces the reported error.
    if (error)
        *error = qvERR_COLOUR_TABLE_COLOUR_NOT_FOUND;
    else
        qvSerr(qvERR_COLOUR_TABLE_COLOUR_NOT_FOUND);
    return size() < 2 ? white : the_entries[1];
}

namespace {

/// The lines that both prints begin with.
void print_head(qvPrintFrame& frame, const qvColourTable& table, int index_only, int fixed) {
    frame.line("  type ", table.type())
        .line("  size is ", table.size())
        .line("  hold index colour only is", index_only)
        .line("  fixed size is ", fixed);
}

} // namespace

void qvColourTable::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvColourTable");
    print_head(frame, *this, the_hold_index_colour_only, the_fixed_size);
    for (int i = 0; i < size(); ++i) {
        out << "  Entry " << i << " contains ";
        the_entries[i].print(out);
    }
}

void qvColourTable::print_as_rgb(std::ostream& out) const {
    qvPrintFrame frame(out, "qvColourTable");
    print_head(frame, *this, the_hold_index_colour_only, the_fixed_size);
    for (int i = 0; i < size(); ++i) {
        double rgb[3];
        the_entries[i].rgb(rgb);
        frame.line("  Entry ", i, " r: ", rgb[0], " g: ", rgb[1], " b: ", rgb[2]);
    }
}
