#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Writes small Type 1 font programs, encrypted and framed as the format's book describes, from
/// charstrings given as text: numbers and operator names, "0 500 hsbw 0 0 rmoveto ... endchar".
class Type1Font {
public:
    /// What every line of the clear text and of a .pfa's digits ends with.
    std::string line_end = "\n";
    /// The encoding's lines of the clear text.
    std::string encoding = "/Encoding StandardEncoding def";
    /// Further lines of the clear text's header and of the private dictionary, each with its end.
    std::string header;
    std::string private_dictionary;

    void subr(int number, std::string_view program);
    void glyph(std::string_view name, std::string_view program);
    /// The four subroutines of flex and hint replacement that every font carries.
    void standard_subrs();

    std::string clear_text() const;
    /// The private part before eexec encryption; the charstrings in it are encrypted already.
    std::string private_text() const;

    std::string pfa() const { return as_pfa(clear_text(), private_text()); }
    std::string pfb() const { return as_pfb(clear_text(), private_text()); }
    std::string as_pfa(const std::string& clear, const std::string& plain) const;
    static std::string as_pfb(const std::string& clear, const std::string& plain);

    /// A charstring's bytes from its text, with the four leading bytes of zero, encrypted.
    static std::string charstring(std::string_view program);
    static std::string encrypt(std::string_view plain, std::uint16_t key);

private:
    struct Entry {
        std::string key;
        std::string bytes;
    };
    std::vector<Entry> the_subrs;
    std::vector<Entry> the_glyphs;
};
