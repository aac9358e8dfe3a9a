#pragma once

#include <qvs/font/contour.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

/// The running key of the Type 1 format's encryption, which the eexec part of a font program and
/// each charstring are enciphered with.
class qvType1Cipher {
public:
    static constexpr std::uint16_t eexec_key = 55665;
    static constexpr std::uint16_t charstring_key = 4330;

    explicit qvType1Cipher(std::uint16_t key) : the_key(key) {}

    std::uint8_t decrypt(std::uint8_t cipher) {
        const auto plain = static_cast<std::uint8_t>(cipher ^ (the_key >> 8));
        the_key = static_cast<std::uint16_t>((cipher + the_key) * 52845u + 22719u);
        return plain;
    }

private:
    std::uint16_t the_key;
};

/// The charstring operators that outlines are built from; hints and the rest are dropped while
/// decoding.
enum class qvCharstringOp : int {
    VMOVETO,
    RMOVETO,
    HMOVETO,
    VLINETO,
    RLINETO,
    HLINETO,
    RRCURVETO,
    CLOSEPATH,
    CALLSUBR,
    HSBW,
    VHCURVETO,
    HVCURVETO,
    SEAC,
    SBW,
    SETCURRENTPOINT,
};

/// One element of a decoded charstring: a number, or an operator kept apart from numbers so that
/// no value can pass for one.
struct qvCharstringElement {
    int value = 0;
    bool is_operator = false;

    static qvCharstringElement number(int v) { return {v, false}; }
    static qvCharstringElement op(qvCharstringOp o) { return {static_cast<int>(o), true}; }
    bool is(qvCharstringOp o) const { return is_operator && value == static_cast<int>(o); }
};

using qvCharstring = std::vector<qvCharstringElement>;
/// A charstring that several codes of an encoding may share.
using qvSharedCharstring = std::shared_ptr<const qvCharstring>;
/// Subroutines under the numbers that the font declares for them.
using qvCharstringSubrs = std::map<int, qvCharstring>;

/// Decodes the plain bytes of a charstring, its leading random bytes already dropped. Hints and
/// the arguments of other-subroutine calls are removed, and div is done at once; a number cut
/// short by the end of the bytes is dropped.
qvCharstring qv_decode_charstring(std::span<const std::uint8_t> plain);

/// Replaces every subroutine call by the subroutine's elements, nested calls too, and cuts the
/// flex points out of each flex so that only its end point remains before setcurrentpoint. Gives
/// nothing for a call of a subroutine that is not there, and for an expansion nested or grown
/// past any real font's, as a recursive one does. The elements visited are taken from `budget`,
/// which a font's glyphs share, and the expansion gives nothing when it runs out.
std::optional<qvCharstring> qv_expand_charstring(const qvCharstring& program,
                                                 const qvCharstringSubrs& subrs,
                                                 std::size_t& budget);

/// What a composite glyph is made of: a base and an accent, by their standard-encoding codes,
/// and where the accent goes.
struct qvSeacParts {
    double asb = 0, adx = 0, ady = 0;
    int base = 0, accent = 0;
    /// The composite's own side bearing.
    double sbx = 0;
};

/// The outline that an expanded charstring draws, in design units times `scale`.
struct qvCharstringOutline {
    std::vector<qvContour> contours;
    bool has_curves = false;
    /// The advance, times the scale.
    double width = 0;
    /// Set for a composite, which is built from its parts in place of its own contours.
    std::optional<qvSeacParts> seac;
};

/// Runs an expanded charstring. An operator with fewer operands than it needs is skipped; one
/// with more takes the latest, as the format's stack would.
qvCharstringOutline qv_interpret_charstring(const qvCharstring& expanded, double scale);
