// The stroke-font text: the magic word "vell", free text up to a lone "*", the font's name, the
// design width and height, the units per code and the overstrike level, then glyph records of a
// code, a polyline count and, for each polyline, a point count and the points' x and y, all
// integers in design units with y up.

#include <qvs/base/string_utils.h>
#include <qvs/base/tokenise_stream.h>
#include <qvs/font/font_base.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

namespace {

/// Reads the tokens of a stroke-font text. Carriage returns separate tokens too, so that files
/// with CR LF line ends read like the others.
class StrokeTokens {
public:
    explicit StrokeTokens(std::istream& in)
        : the_in(in), the_tokens(1024, nullptr, "/*", "*/", " \t\n\r") {}

    /// The next token, or null at the end of the text.
    const char* next() { return the_tokens.token(the_in); }

    /// The leading integer of the next token; see `parse`.
    std::optional<int> integer() { return parse(next()); }

    /// The leading integer of a token. Like "%d", "12ab" reads as 12; a token without digits, or
    /// no token at all, is not an integer.
    static std::optional<int> parse(const char* token) {
        if (!token)
            return std::nullopt;
        std::string_view text(token);
        if (text.starts_with('+'))
            text.remove_prefix(1);
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (end == text.data())
            return std::nullopt;
        if (error == std::errc::result_out_of_range)
            value = text.starts_with('-') ? INT_MIN : INT_MAX;
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }

    /// An integer that may count things: a negative one is as bad as none.
    std::optional<int> count() {
        const std::optional<int> value = integer();
        return value && *value >= 0 ? value : std::nullopt;
    }

private:
    std::istream& the_in;
    gsTokeniseStream the_tokens;
};

/// The lowest and highest y of the letter H, which give the base and cap lines.
struct CapAndBase {
    double highest = -DBL_MAX;
    double lowest = DBL_MAX;

    bool found() const { return highest >= lowest; }
    void take(double y) {
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
    }
};

/// Reads one polyline's points; a coordinate that is not an integer ends it early.
void read_points(StrokeTokens& tokens, int count, qvPolyline3P& polyline, CapAndBase* letter_h) {
    for (int i = 0; i < count; ++i) {
        const std::optional<int> x = tokens.integer();
        const std::optional<int> y = x ? tokens.integer() : std::nullopt;
        if (!y)
            return;
        polyline.append({static_cast<double>(*x), static_cast<double>(*y), 0});
        if (letter_h)
            letter_h->take(*y);
    }
}

} // namespace

qvFontStatus qvFontBase::read_old_vell_font(std::istream& in, int scale) {
    StrokeTokens tokens(in);
    const char* const magic = tokens.next();
    if (!magic || gsStringUtils::to_lower(magic) != "vell")
        return qvFONT_NOT_FOUND;
    const char* token = nullptr;
    while ((token = tokens.next()) && std::string_view(token) != "*") {
    }
    if (!token)
        return qvFONT_NOT_FOUND;
    tokens.next(); // the name

    const std::optional<int> width = tokens.integer();
    if (!width)
        return qvFONT_BAD;
    the_fixed_width = the_max_char_width = *width - 1.0;
    the_proportional = 0;
    const std::optional<int> height = tokens.integer();
    if (!height)
        return qvFONT_BAD;
    the_top = the_cap = *height - 1.0;
    the_bottom = the_base = 0;
    const std::optional<int> num_bytes = tokens.integer();
    if (!num_bytes)
        return qvFONT_BAD;
    the_num_bytes = *num_bytes;
    const std::optional<int> overstrike = tokens.integer();
    if (!overstrike)
        return qvFONT_BAD;
    the_overstrike_level = *overstrike;

    qvFontStatus status = qvFONT_OK;
    CapAndBase letter_h;
    // Counts size nothing in advance, so a damaged one cannot make huge arrays.
    while (const char* const code_token = tokens.next()) {
        const std::optional<int> code = StrokeTokens::parse(code_token);
        const std::optional<int> npolylines = code ? tokens.count() : std::nullopt;
        if (!npolylines) {
            status = qvFONT_BAD;
            break;
        }
        auto glyph = std::make_unique<qvCharacter>(0);
        qvMultiline& outline = *glyph->outline();
        for (int i = 0; i < *npolylines; ++i) {
            const std::optional<int> npoints = tokens.count();
            if (!npoints)
                break;
            read_points(tokens, *npoints, outline.add(), *code == 'H' ? &letter_h : nullptr);
        }
        the_glyphs.add(new qvFontBaseChar(*code, glyph.release(), 0, the_fixed_width));
    }

    if (letter_h.found()) {
        the_cap = letter_h.highest;
        the_base = letter_h.lowest;
    } else {
        the_cap = std::trunc(the_top);
        the_base = std::trunc(the_bottom);
    }
    the_bottom = 0;
    // Heights are measured from base to cap, so the two must differ.
    if (the_cap == the_base)
        return qvFONT_BAD;
    if (scale) {
        const double d = the_cap - the_base;
        for (double* const metric :
             {&the_bottom, &the_base, &the_top, &the_cap, &the_fixed_width, &the_max_char_width})
            *metric /= d;
        the_glyphs.scale_all(d);
    }
    return status;
}
