// Type 1 font programs with AFM metrics. The program's clear text names the font and its
// encoding; after "currentfile eexec" comes the encrypted private part with the subroutines and
// the charstrings, which become the glyphs' contours. The AFM file gives the cap height that
// scales them, the font's box and the kerning pairs.

#include "font/adobe_font_reader.h"

#include "font/adobe_encodings.h"

#include <qvs/font/font_base.h>
#include <qvs/platform/utility/file_stream.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <istream>
#include <optional>
#include <utility>

namespace {

/// The longest clear-text and metrics line that is kept; the rest of a longer one is dropped.
constexpr std::size_t longest_line = 255;
/// Lines of the private part are split after this many bytes.
constexpr std::size_t longest_private_line = 256;

constexpr int end_of_data = -1;

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

std::string_view skip_spaces(std::string_view text) {
    while (!text.empty() && is_space(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

/// The text from the end of the first `key` on, or nothing when the line lacks it.
std::optional<std::string_view> after(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    return line.substr(at + key.size());
}

/// The rest of a line that starts with `key`, as a metrics line does.
std::optional<std::string_view> starting(std::string_view line, std::string_view key) {
    if (!line.starts_with(key))
        return std::nullopt;
    return line.substr(key.size());
}

/// The leading decimal integer of the text, white space before it skipped; a fraction after it is
/// dropped, as metrics written with decimals read like whole numbers. `rest` receives what follows.
std::optional<int> leading_integer(std::string_view text, std::string_view* rest = nullptr) {
    text = skip_spaces(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end == text.data() || error != std::errc())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
    }
    if (rest)
        *rest = text;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

/// The first run of characters other than white space, white space before it skipped.
std::string_view leading_word(std::string_view text, std::string_view* rest = nullptr) {
    text = skip_spaces(text);
    std::size_t length = 0;
    while (length < text.size() && !is_space(static_cast<unsigned char>(text[length])))
        ++length;
    if (rest)
        *rest = text.substr(length);
    return text.substr(0, length);
}

/// The value of an "/Encoding" line, empty when the line has none.
std::string_view encoding_value(std::string_view line) {
    const std::optional<std::string_view> rest = after(line, "/Encoding");
    return rest ? leading_word(*rest) : std::string_view();
}

bool is_custom_encoding(std::string_view line) {
    const std::string_view value = encoding_value(line);
    return !value.empty() && value != "StandardEncoding";
}

std::optional<int> integer_after(std::string_view line, std::string_view key) {
    const std::optional<std::string_view> rest = after(line, key);
    return rest ? leading_integer(*rest) : std::nullopt;
}

/// A PostScript name written as "/name": the name, or empty when the word is not one.
std::string_view literal_name(std::string_view word) {
    return word.size() > 1 && word.front() == '/' ? word.substr(1) : std::string_view();
}

/// Reads a line of bytes from `next`, which gives -1 at the end, into `line`. A carriage return, a
/// newline or both end it; `peek` shows the byte after a carriage return. At most `longest` bytes
/// are kept. Gives false at the end of the data with nothing read.
template <class Next, class Peek>
bool read_line(Next next, Peek peek, std::string& line, std::size_t longest) {
    line.clear();
    int c = next();
    if (c == end_of_data)
        return false;
    for (; c != end_of_data && c != '\n'; c = next()) {
        if (c == '\r') {
            if (peek() == '\n')
                next();
            break;
        }
        if (line.size() < longest)
            line.push_back(static_cast<char>(c));
    }
    return true;
}

bool read_line(std::istream& in, std::string& line) {
    return read_line([&] { return in.get(); }, [&] { return in.peek(); }, line, longest_line);
}

bool has_extension(const char* path, std::string_view extension) {
    return path && std::string_view(path).ends_with(extension);
}

int hex_digit(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

/// The bytes of a font program through the file's own framing: a .pfb's segments, each a header
/// of 128, its type (1 clear text, 2 binary, 3 the end) and its length, or a .pfa's hexadecimal
/// digits after eexec. The private part's bytes come out decrypted.
class qvAdobeFontReader::Program {
public:
    Program(std::istream& in, qvAdobeFileType type) : the_in(in), the_type(type) {
        // The first segment may be of any type; the rest of the clear text must be clear text.
        the_framing_ok = type == qvADOBE_HEXADECIMAL_FILE || open_segment(-1);
    }

    bool framing_ok() const { return the_framing_ok; }

    int clear_byte() { return is_binary() ? segment_byte(clear_text) : the_in.get(); }

    /// The next clear-text byte, left to be read; -1 across the end of a segment.
    int peek_clear_byte() {
        if (is_binary() && the_remaining == 0)
            return end_of_data;
        return the_in.peek();
    }

    /// Moves to the private part. A .pfb's clear segment ends here, whatever follows the eexec
    /// line in it, and a binary segment must begin; false when it does not.
    bool begin_private_part() {
        if (!is_binary())
            return true;
        the_in.ignore(the_remaining);
        the_remaining = 0;
        the_ended = false;
        return open_segment(binary_data);
    }

    int private_byte() {
        const int c = encrypted_byte();
        return c == end_of_data ? c : the_eexec.decrypt(static_cast<std::uint8_t>(c));
    }

private:
    static constexpr int clear_text = 1;
    static constexpr int binary_data = 2;

    bool is_binary() const { return the_type == qvADOBE_BINARY_FILE; }

    /// Reads a segment header; `wanted` is the type the segment must have, or -1 for any but the
    /// end.
    bool open_segment(int wanted) {
        if (the_in.get() != 128)
            return false;
        const int type = the_in.get();
        if (type == 3 || type == end_of_data || (wanted >= 0 && type != wanted))
            return false;
        std::uint32_t length = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int c = the_in.get();
            if (c == end_of_data)
                return false;
            length |= static_cast<std::uint32_t>(c) << shift;
        }
        the_remaining = length;
        return true;
    }

    int segment_byte(int type) {
        // Every header read takes six bytes of the file, so this ends.
        while (the_remaining == 0) {
            if (the_ended || !open_segment(type)) {
                the_ended = true;
                return end_of_data;
            }
        }
        const int c = the_in.get();
        if (c == end_of_data) {
            the_ended = true;
            return end_of_data;
        }
        --the_remaining;
        return c;
    }

    int encrypted_byte() {
        if (is_binary())
            return segment_byte(binary_data);
        const int high = next_hex_char();
        const int low = high == end_of_data ? end_of_data : the_in.get();
        if (low == end_of_data)
            return end_of_data;
        return hex_digit(high) * 16 + hex_digit(low);
    }

    int next_hex_char() {
        int c = the_in.get();
        while (c != end_of_data && is_space(c))
            c = the_in.get();
        return c;
    }

    std::istream& the_in;
    qvAdobeFileType the_type;
    bool the_framing_ok = false;
    bool the_ended = false;
    std::uint32_t the_remaining = 0;
    qvType1Cipher the_eexec{qvType1Cipher::eexec_key};
};

qvAdobeFontReader::qvAdobeFontReader() = default;

qvAdobeFontReader::~qvAdobeFontReader() = default;

qvFontStatus qvAdobeFontReader::read_font(qvFontBaseCharList* list, const char* font_path,
                                          const char* afm_path) {
    const bool hexadecimal = has_extension(font_path, "pfa");
    if (!hexadecimal && !has_extension(font_path, "pfb"))
        return qvFONT_BAD;
    {
        kvIFStream afm(afm_path);
        if (!afm_path || !afm.is_open())
            return qvFONT_NOT_FOUND;
        read_metrics(afm);
    }
    {
        kvIFStream font(font_path, hexadecimal ? std::ios::in : std::ios::in | std::ios::binary);
        if (!font.is_open())
            return qvFONT_NOT_FOUND;
        const qvFontStatus status =
            read(font, hexadecimal ? qvADOBE_HEXADECIMAL_FILE : qvADOBE_BINARY_FILE);
        if (status != qvFONT_OK)
            return status;
    }
    {
        kvIFStream afm(afm_path);
        read_kern_pairs(afm);
    }
    for (int code = 0; code < 256; ++code) {
        if (qvFontBaseChar* const entry = create_char(code))
            list->add(entry);
    }
    return qvFONT_OK;
}

void qvAdobeFontReader::read_metrics(std::istream& in) {
    int cap_height = 1000;
    int lly = 0, ury = 1000;
    std::string line;
    while (read_line(in, line)) {
        if (const std::optional<std::string_view> rest = starting(line, "CapHeight")) {
            cap_height = leading_integer(*rest).value_or(cap_height);
        } else if (const std::optional<std::string_view> box = starting(line, "FontBBox")) {
            // All four numbers, or the line leaves the box as it was.
            std::string_view text = *box;
            int values[4];
            bool complete = true;
            for (int& value : values) {
                const std::optional<int> number =
                    complete ? leading_integer(text, &text) : std::nullopt;
                complete = number.has_value();
                value = number.value_or(0);
            }
            if (complete) {
                lly = values[1];
                ury = values[3];
            }
        }
    }
    // A cap height of 0 or less would scale the glyphs by nothing or mirror them.
    the_scale = 1.0 / (cap_height > 0 ? cap_height : 1000);
    the_top = ury * the_scale;
    the_bottom = lly * the_scale;
}

void qvAdobeFontReader::read_kern_pairs(std::istream& in) {
    // The announced count sizes nothing: the table holds what the file really has.
    std::vector<qvKerningPairElement> pairs;
    bool in_section = false;
    std::string line;
    while (read_line(in, line)) {
        if (line.find("StartKernPairs") != std::string::npos) {
            in_section = true;
        } else if (line.find("EndKernPairs") != std::string::npos) {
            in_section = false;
        } else if (in_section) {
            const std::optional<std::string_view> rest = starting(line, "KPX");
            if (!rest)
                continue;
            std::string_view text = *rest;
            const std::string_view first = leading_word(text, &text);
            const std::string_view second = leading_word(text, &text);
            const std::optional<int> amount = leading_integer(text);
            const qvAdobeCharacters* const left = find_font_index(first);
            const qvAdobeCharacters* const right = find_font_index(second);
            if (!amount || !left || !right)
                continue;
            const int c1 = list_code(first, *left);
            const int c2 = list_code(second, *right);
            if (c1 >= 0 && c2 >= 0)
                pairs.emplace_back(static_cast<unsigned short>(c1), static_cast<unsigned short>(c2),
                                   *amount * the_scale);
        }
    }
    if (pairs.empty())
        return;
    the_kern_pairs = std::make_unique<qvKerningPairs>(static_cast<int>(pairs.size()));
    for (const qvKerningPairElement& pair : pairs)
        the_kern_pairs->add_pair(pair);
    the_kern_pairs->sort_pairs();
}

int qvAdobeFontReader::list_code(std::string_view name, const qvAdobeCharacters& slot) const {
    // With ANSI mapping the glyph list is keyed by ANSI code, not by the font's own slots.
    if (the_ansi_mapping)
        return qv_ansi_code(name);
    return static_cast<int>(&slot - the_slots.data());
}

qvFontStatus qvAdobeFontReader::read(std::istream& in, qvAdobeFileType type) {
    if (in.fail())
        return qvFONT_NOT_FOUND;
    Program program(in, type);
    if (!program.framing_ok())
        return qvFONT_BAD;
    const qvFontStatus status = read_clear_text(program);
    if (status != qvFONT_OK)
        return status;
    return get_outlines();
}

qvFontStatus qvAdobeFontReader::read_clear_text(Program& program) {
    const auto next = [&] { return program.clear_byte(); };
    const auto peek = [&] { return program.peek_clear_byte(); };
    std::string line;
    if (!read_line(next, peek, line, longest_line) ||
        (line.find("FontType1") == std::string::npos &&
         line.find("AdobeFont") == std::string::npos))
        return qvFONT_BAD;
    while (read_line(next, peek, line, longest_line)) {
        // The line that ends a custom encoding is one of the header's own.
        if (is_custom_encoding(line))
            read_custom_encoding(program, line);
        if (line.find("currentfile eexec") != std::string::npos) {
            if (!program.begin_private_part())
                return qvFONT_BAD;
            return read_private_part(program);
        }
        process_clear_line(line);
    }
    // A program that ends in its clear text has no glyphs, and that is all there is to read.
    return qvFONT_OK;
}

void qvAdobeFontReader::process_clear_line(std::string_view line) {
    if (const auto rest = after(line, "/FontName")) {
        const std::string_view name = literal_name(leading_word(*rest));
        if (!name.empty())
            the_font_name = std::string(name);
    } else if (const auto pitch = after(line, "/isFixedPitch")) {
        const std::string_view value = leading_word(*pitch);
        if (!value.empty())
            the_proportional = value == "false";
    } else if (const std::optional<int> position = integer_after(line, "/UnderlinePosition")) {
        the_underline_position = *position * the_scale;
    } else if (const std::optional<int> thickness = integer_after(line, "/UnderlineThickness")) {
        the_underline_thickness = *thickness * the_scale;
    } else if (encoding_value(line) == "StandardEncoding") {
        load_std_encodings();
    }
}

void qvAdobeFontReader::read_custom_encoding(Program& program, std::string& line) {
    const auto next = [&] { return program.clear_byte(); };
    const auto peek = [&] { return program.peek_clear_byte(); };
    // The entries follow the /Encoding line, usually after one that fills the array with
    // .notdef; they may also share a line, several to one, the /Encoding line too.
    bool first = !read_encoding_entries(line);
    while (read_line(next, peek, line, longest_line)) {
        const bool skipped = first && line.find("currentfile eexec") == std::string::npos;
        if (!read_encoding_entries(line) && !skipped)
            return;
        first = false;
    }
    line.clear();
}

bool qvAdobeFontReader::read_encoding_entries(std::string_view line) {
    bool any = false;
    while (const std::optional<std::string_view> entry = after(line, "dup ")) {
        line = *entry;
        const std::optional<int> code = leading_integer(line, &line);
        const std::string_view name = literal_name(leading_word(line, &line));
        any = true;
        if (code && *code >= 0 && *code < 256 && !name.empty())
            name_slot(*code, name);
    }
    return any;
}

void qvAdobeFontReader::name_slot(int code, std::string_view name) {
    qvAdobeCharacters& slot = the_slots[static_cast<std::size_t>(code)];
    slot.used = true;
    slot.name = std::string(name);
}

void qvAdobeFontReader::load_std_encodings() {
    for (int code = 0; code < 256; ++code) {
        if (const std::string_view name = qv_standard_encoding_name(code); !name.empty())
            name_slot(code, name);
    }
    the_ansi_mapping = true;
}

qvFontStatus qvAdobeFontReader::read_private_part(Program& program) {
    const auto next = [&] { return program.private_byte(); };
    for (int i = 0; i < 4; ++i) {
        if (next() == end_of_data)
            return qvFONT_OK;
    }
    std::string line;
    while (!the_private_part_ended) {
        // Binary charstring data follows " RD " or " -| " at once, so a line is looked at byte by
        // byte.
        line.clear();
        bool introduces_data = false;
        int c = next();
        if (c == end_of_data)
            break;
        for (; c != end_of_data; c = next()) {
            if (c == '\r' || c == '\n')
                break;
            line.push_back(static_cast<char>(c));
            if (line.ends_with(" RD ") || line.ends_with(" -| ")) {
                introduces_data = true;
                break;
            }
            if (line.size() >= longest_private_line)
                break;
        }
        if (introduces_data) {
            line.resize(line.size() - 4);
            const qvFontStatus status = do_charstring(program, line);
            if (status != qvFONT_OK)
                return status;
        } else {
            process_private_line(line);
        }
    }
    return qvFONT_OK;
}

void qvAdobeFontReader::process_private_line(std::string_view line) {
    if (line.find("mark currentfile closefile") != std::string_view::npos) {
        the_private_part_ended = true;
        return;
    }
    if (integer_after(line, "/Subrs "))
        the_reading_subrs = true;
    if (const auto len_iv = after(line, "/lenIV ")) {
        // Only a value that starts with a digit counts, so -1 leaves the charstrings encrypted.
        if (!len_iv->empty() && std::isdigit(static_cast<unsigned char>(len_iv->front())))
            the_len_iv = leading_integer(*len_iv).value_or(the_len_iv);
    }
    // The declared counts size nothing: subroutines and charstrings are kept as they come.
    if (integer_after(line, "/CharStrings "))
        the_reading_char_strings = true;
}

qvFontStatus qvAdobeFontReader::do_charstring(Program& program, std::string_view line) {
    // The byte count is the line's last word.
    std::string_view last = line;
    while (!last.empty() && is_space(static_cast<unsigned char>(last.back())))
        last.remove_suffix(1);
    const std::size_t start = last.find_last_of(" \t");
    const int count = std::max(
        leading_integer(start == std::string_view::npos ? last : last.substr(start)).value_or(0),
        0);

    qvType1Cipher cipher(qvType1Cipher::charstring_key);
    std::vector<std::uint8_t> plain;
    for (int i = 0; i < count; ++i) {
        const int c = program.private_byte();
        if (c == end_of_data)
            return qvFONT_BAD;
        const std::uint8_t byte = cipher.decrypt(static_cast<std::uint8_t>(c));
        if (i >= the_len_iv)
            plain.push_back(byte);
    }

    const std::optional<std::string_view> glyph = after(line, "/");
    const std::optional<std::string_view> subr = after(line, "dup ");
    if (the_reading_char_strings && glyph) {
        const std::string_view name = leading_word(*glyph);
        if (name.empty())
            return qvFONT_OK;
        // Every code that the encoding gives this name draws it.
        if (qvAdobeCharacters* const found = find_index(name)) {
            const auto decoded = std::make_shared<const qvCharstring>(qv_decode_charstring(plain));
            for (qvAdobeCharacters& slot : the_slots) {
                if (slot.used && slot.name == found->name)
                    slot.program = decoded;
            }
        }
    } else if (the_reading_subrs && subr) {
        if (const std::optional<int> number = leading_integer(*subr); number && *number >= 0)
            the_subrs[*number] = qv_decode_charstring(plain);
    }
    return qvFONT_OK;
}

qvFontStatus qvAdobeFontReader::get_outlines() {
    // Composites copy the contours of others, which must be built first, wherever they stand in
    // the file.
    std::vector<std::pair<qvAdobeCharacters*, qvSeacParts>> composites;
    for (qvAdobeCharacters& slot : the_slots) {
        if (!slot.used || !slot.program || slot.program->empty())
            continue;
        const std::optional<qvCharstring> expanded =
            qv_expand_charstring(*slot.program, the_subrs, the_expansion_budget);
        if (!expanded)
            return qvFONT_BAD;
        qvCharstringOutline outline = qv_interpret_charstring(*expanded, the_scale);
        slot.width = outline.width;
        if (outline.seac)
            composites.emplace_back(&slot, *outline.seac);
        else
            slot.contours = make_glyph(outline);
    }
    for (const auto& [slot, parts] : composites)
        slot->contours = build_composite(parts);
    return qvFONT_OK;
}

std::unique_ptr<qvCharacter> qvAdobeFontReader::make_glyph(qvCharstringOutline& outline) {
    const int ncontours = static_cast<int>(outline.contours.size());
    auto glyph = std::make_unique<qvCharacter>(ncontours);
    for (int i = 0; i < ncontours; ++i)
        glyph->contour(i) = std::move(outline.contours[static_cast<std::size_t>(i)]);
    glyph->has_curves(outline.has_curves);
    return glyph;
}

std::unique_ptr<qvCharacter> qvAdobeFontReader::build_composite(const qvSeacParts& parts) const {
    // The codes of a composite's parts are those of the standard encoding, whatever the font's.
    const auto part = [&](int code) -> const qvCharacter* {
        const std::string_view name = qv_standard_encoding_name(code);
        const qvAdobeCharacters* const slot = name.empty() ? nullptr : find_font_index(name);
        return slot ? slot->contours.get() : nullptr;
    };
    const qvCharacter* const base = part(parts.base);
    const qvCharacter* const accent = part(parts.accent);
    const int nbase = base ? base->num_contours() : 0;
    const int naccent = accent ? accent->num_contours() : 0;

    auto glyph = std::make_unique<qvCharacter>(nbase + naccent);
    for (int i = 0; i < nbase; ++i)
        glyph->contour(i).become(utCOPY, base->contour(i));
    // The accent's origin goes where its side bearing lines up with the composite's.
    const double dx = (parts.sbx + parts.adx - parts.asb) * the_scale;
    const double dy = parts.ady * the_scale;
    for (int i = 0; i < naccent; ++i) {
        qvContour& contour = glyph->contour(nbase + i);
        contour.become(utCOPY, accent->contour(i));
        contour.add_offset(dx, dy);
    }
    glyph->has_curves((base && base->has_curves()) || (accent && accent->has_curves()));
    return glyph;
}

qvFontBaseChar* qvAdobeFontReader::create_char(int code) {
    qvAdobeCharacters* slot = nullptr;
    if (the_ansi_mapping) {
        const std::string_view name = qv_ansi_name(code);
        slot = name.empty() ? nullptr : find_font_index(name);
    } else {
        slot = &the_slots[static_cast<std::size_t>(code)];
    }
    if (!slot || !slot->used)
        return nullptr;
    the_max_width = std::max(the_max_width, slot->width);
    return new qvFontBaseChar(code, slot->contours.release(), 0, slot->width);
}

qvAdobeCharacters* qvAdobeFontReader::find_index(std::string_view name) {
    if (qvAdobeCharacters* const found = find_font_index(name))
        return found;
    if (the_ansi_mapping && qv_ansi_code(name) < 0)
        return nullptr;
    for (qvAdobeCharacters& slot : the_slots) {
        if (!slot.used) {
            slot.used = true;
            slot.name = std::string(name);
            return &slot;
        }
    }
    return nullptr;
}

qvAdobeCharacters* qvAdobeFontReader::find_font_index(std::string_view name) {
    return const_cast<qvAdobeCharacters*>(std::as_const(*this).find_font_index(name));
}

const qvAdobeCharacters* qvAdobeFontReader::find_font_index(std::string_view name) const {
    for (const qvAdobeCharacters& slot : the_slots) {
        if (slot.used && slot.name == name)
            return &slot;
    }
    return nullptr;
}
