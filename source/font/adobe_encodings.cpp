// The two encodings that Type 1 fonts and the glyph list are matched through: the standard
// encoding that most Latin Type 1 fonts declare, and the ANSI code page, whose codes the glyph
// list uses for such fonts.

#include "font/adobe_encodings.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <unordered_map>

namespace {

// Each table is pairs of a code and a glyph name, separated by blanks.

// Printable ASCII, which both encodings share but for codes 39 and 96.
constexpr std::string_view ascii_rows =
    "32 space 33 exclam 34 quotedbl 35 numbersign 36 dollar 37 percent 38 ampersand "
    "40 parenleft 41 parenright 42 asterisk 43 plus 44 comma 45 hyphen 46 period 47 slash "
    "48 zero 49 one 50 two 51 three 52 four 53 five 54 six 55 seven 56 eight 57 nine "
    "58 colon 59 semicolon 60 less 61 equal 62 greater 63 question 64 at 65 A 66 B 67 C 68 D "
    "69 E 70 F 71 G 72 H 73 I 74 J 75 K 76 L 77 M 78 N 79 O 80 P 81 Q 82 R 83 S 84 T 85 U "
    "86 V 87 W 88 X 89 Y 90 Z 91 bracketleft 92 backslash 93 bracketright 94 asciicircum "
    "95 underscore 97 a 98 b 99 c 100 d 101 e 102 f 103 g 104 h 105 i 106 j 107 k 108 l "
    "109 m 110 n 111 o 112 p 113 q 114 r 115 s 116 t 117 u 118 v 119 w 120 x 121 y 122 z "
    "123 braceleft 124 bar 125 braceright 126 asciitilde ";

// Codes without a row stay unnamed, so the font reader leaves their slots unused and can give them
// to glyphs such as Aacute, which has an ANSI code but no row here. The same name may stand at
// another code in the ANSI rows: quoteright is 39 here and 146 there. As in the other tables, the
// last name needs its closing blank, which by_code relies on.
constexpr std::string_view standard_rows =
    "39 quoteright 96 quoteleft 161 exclamdown 162 cent 163 sterling 164 fraction 165 yen "
    "166 florin 167 section 168 currency 169 quotesingle 170 quotedblleft 171 guillemotleft "
    "172 guilsinglleft 173 guilsinglright 174 fi 175 fl 177 endash 178 dagger 179 daggerdbl "
    "180 periodcentered 182 paragraph 183 bullet 184 quotesinglbase 185 quotedblbase "
    "186 quotedblright 187 guillemotright 188 ellipsis 189 perthousand 191 questiondown "
    "193 grave 194 acute 195 circumflex 196 tilde 197 macron 198 breve 199 dotaccent "
    "200 dieresis 202 ring 203 cedilla 205 hungarumlaut 206 ogonek 207 caron 208 emdash "
    "225 AE 227 ordfeminine 232 Lslash 233 Oslash 234 OE 235 ordmasculine 241 ae "
    "245 dotlessi 248 lslash 249 oslash 250 oe 251 germandbls ";

// Codes 127 to 129, 141 to 144, 157, 158 and 160 have no row.
constexpr std::string_view ansi_rows =
    "39 quotesingle 96 grave 130 quotesinglbase 131 florin 132 quotedblbase 133 ellipsis "
    "134 dagger 135 daggerdbl 136 circumflex 137 perthousand 138 Scaron 139 guilsinglleft "
    "140 OE 145 quoteleft 146 quoteright 147 quotedblleft 148 quotedblright 149 bullet "
    "150 endash 151 emdash 152 tilde 153 trademark 154 scaron 155 guilsinglright 156 oe "
    "159 Ydieresis 161 exclamdown 162 cent 163 sterling 164 currency 165 yen 166 brokenbar "
    "167 section 168 dieresis 169 copyright 170 ordfeminine 171 guillemotleft 172 logicalnot "
    "173 minus 174 registered 175 macron 176 ring 177 plusminus 178 twosuperior "
    "179 threesuperior 180 acute 181 mu 182 paragraph 183 periodcentered 184 cedilla "
    "185 onesuperior 186 ordmasculine 187 guillemotright 188 onequarter 189 onehalf "
    "190 threequarters 191 questiondown 192 Agrave 193 Aacute 194 Acircumflex 195 Atilde "
    "196 Adieresis 197 Aring 198 AE 199 Ccedilla 200 Egrave 201 Eacute 202 Ecircumflex "
    "203 Edieresis 204 Igrave 205 Iacute 206 Icircumflex 207 Idieresis 208 Eth 209 Ntilde "
    "210 Ograve 211 Oacute 212 Ocircumflex 213 Otilde 214 Odieresis 215 multiply 216 Oslash "
    "217 Ugrave 218 Uacute 219 Ucircumflex 220 Udieresis 221 Yacute 222 Thorn 223 germandbls "
    "224 agrave 225 aacute 226 acircumflex 227 atilde 228 adieresis 229 aring 230 ae "
    "231 ccedilla 232 egrave 233 eacute 234 ecircumflex 235 edieresis 236 igrave 237 iacute "
    "238 icircumflex 239 idieresis 240 eth 241 ntilde 242 ograve 243 oacute 244 ocircumflex "
    "245 otilde 246 odieresis 247 divide 248 oslash 249 ugrave 250 uacute 251 ucircumflex "
    "252 udieresis 253 yacute 254 thorn 255 ydieresis ";

/// The name of each code of the tables, empty for none.
std::array<std::string_view, 256> by_code(std::initializer_list<std::string_view> tables) {
    // The names are views into the string literals above, so they stay valid when the array is
    // returned. None ends in a null character, since a blank follows it in the table, so a name
    // must be read by its size.
    std::array<std::string_view, 256> names{};
    for (std::string_view rows : tables) {
        while (!rows.empty()) {
            int code = 0;
            const char* const end =
                std::from_chars(rows.data(), rows.data() + rows.size(), code).ptr;
            // Drops the digits and the blank after them. For "39 quoteright 96 quoteleft ", the
            // code is 39 and the text left starts at "quoteright".
            rows.remove_prefix(static_cast<std::size_t>(end - rows.data()) + 1);
            const std::size_t length = rows.find(' ');
            // The code is not checked here, so a row must keep to 0 to 255. If two rows had the
            // same code, the later one would win.
            names[static_cast<std::size_t>(code)] = rows.substr(0, length);
            // Takes the name and its blank, 11 characters for quoteright, which leaves "96
            // quoteleft ". Without a closing blank, find would give npos, npos + 1 would wrap to
            // 0, and the name would be read again as a row.
            rows.remove_prefix(length + 1);
        }
    }
    return names;
}

// The range is checked because a composite glyph's part codes come straight from the font program.
// The sign is tested before the cast, which would turn -1 into a huge index.
std::string_view lookup(const std::array<std::string_view, 256>& names, int code) {
    return code >= 0 && code < 256 ? names[static_cast<std::size_t>(code)] : std::string_view();
}

} // namespace

std::string_view qv_standard_encoding_name(int code) {
    // Built on the first call and kept, so later calls only index the array.
    static const std::array<std::string_view, 256> names = by_code({ascii_rows, standard_rows});
    return lookup(names, code);
}

std::string_view qv_ansi_name(int code) {
    static const std::array<std::string_view, 256> names = by_code({ascii_rows, ansi_rows});
    return lookup(names, code);
}

int qv_ansi_code(std::string_view name) {
    // The reverse of qv_ansi_name, filled once by asking it for every code. The keys view the same
    // literals, so they outlive any caller's string.
    static const std::unordered_map<std::string_view, int> codes = [] {
        std::unordered_map<std::string_view, int> map;
        for (int code = 0; code < 256; ++code) {
            // Codes without a name are left out, or the empty name would be found as a glyph.
            // emplace keeps an entry already there, so a name given to two codes would keep the
            // lower one.
            if (const std::string_view ansi = qv_ansi_name(code); !ansi.empty())
                map.emplace(ansi, code);
        }
        return map;
    }();
    const auto found = codes.find(name);
    // The missing value is -1 because 0 lies within the code range; the font reader tests the
    // sign. The name fi, at 174 in the standard rows, has no ANSI code and gives -1, so kerning
    // pairs with it are dropped under ANSI mapping.
    return found != codes.end() ? found->second : -1;
}
