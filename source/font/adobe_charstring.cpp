// Type 1 charstrings: their number and operator bytes, the expansion of subroutine calls with
// the flex mechanism of the standard subroutines 0 to 2, and the drawing of the expanded program
// into contours of lines and cubic Bezier curves, as the Adobe Type 1 Font Format describes.

#include "font/adobe_charstring.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

/// What the decoder does with an operator byte.
enum class Decoded : int { KEEP, DROP_TWO, DROP_SIX, DIVIDE, IGNORE };

struct OperatorRule {
    Decoded rule;
    qvCharstringOp op;
};

OperatorRule one_byte_operator(int byte) {
    switch (byte) {
    case 1: // hstem
    case 3: // vstem
        return {Decoded::DROP_TWO, {}};
    case 4:
        return {Decoded::KEEP, qvCharstringOp::VMOVETO};
    case 5:
        return {Decoded::KEEP, qvCharstringOp::RLINETO};
    case 6:
        return {Decoded::KEEP, qvCharstringOp::HLINETO};
    case 7:
        return {Decoded::KEEP, qvCharstringOp::VLINETO};
    case 8:
        return {Decoded::KEEP, qvCharstringOp::RRCURVETO};
    case 9:
        return {Decoded::KEEP, qvCharstringOp::CLOSEPATH};
    case 10:
        return {Decoded::KEEP, qvCharstringOp::CALLSUBR};
    case 13:
        return {Decoded::KEEP, qvCharstringOp::HSBW};
    case 21:
        return {Decoded::KEEP, qvCharstringOp::RMOVETO};
    case 22:
        return {Decoded::KEEP, qvCharstringOp::HMOVETO};
    case 30:
        return {Decoded::KEEP, qvCharstringOp::VHCURVETO};
    case 31:
        return {Decoded::KEEP, qvCharstringOp::HVCURVETO};
    default: // return, endchar and the rest draw nothing
        return {Decoded::IGNORE, {}};
    }
}

OperatorRule escaped_operator(int byte) {
    switch (byte) {
    case 1: // vstem3
    case 2: // hstem3
        return {Decoded::DROP_SIX, {}};
    case 6:
        return {Decoded::KEEP, qvCharstringOp::SEAC};
    case 7:
        return {Decoded::KEEP, qvCharstringOp::SBW};
    case 12:
        return {Decoded::DIVIDE, {}};
    case 16: // callothersubr: its count and number; the arguments stay for what follows
        return {Decoded::DROP_TWO, {}};
    case 33:
        return {Decoded::KEEP, qvCharstringOp::SETCURRENTPOINT};
    default: // dotsection, pop and the rest
        return {Decoded::IGNORE, {}};
    }
}

/// The numbers at the end of a program, up to `most` of them.
std::size_t trailing_numbers(const qvCharstring& program, std::size_t most) {
    std::size_t count = 0;
    while (count < most && count < program.size() &&
           !program[program.size() - 1 - count].is_operator)
        ++count;
    return count;
}

void drop_numbers(qvCharstring& program, std::size_t most) {
    program.resize(program.size() - trailing_numbers(program, most));
}

void divide(qvCharstring& program) {
    if (trailing_numbers(program, 2) < 2)
        return;
    const int divisor = program.back().value;
    const int dividend = program[program.size() - 2].value;
    // A division that has no integer result is skipped, with its operands left as they are.
    if (divisor == 0 || (dividend == INT_MIN && divisor == -1))
        return;
    program.pop_back();
    program.back().value = dividend / divisor;
}

void apply_rule(const OperatorRule& rule, qvCharstring& program) {
    switch (rule.rule) {
    case Decoded::KEEP:
        program.push_back(qvCharstringElement::op(rule.op));
        break;
    case Decoded::DROP_TWO:
        drop_numbers(program, 2);
        break;
    case Decoded::DROP_SIX:
        drop_numbers(program, 6);
        break;
    case Decoded::DIVIDE:
        divide(program);
        break;
    case Decoded::IGNORE:
        break;
    }
}

/// Subroutine calls nest ten deep in any real font; this is far beyond that.
constexpr int deepest_call = 64;
/// Elements visited while expanding one program, many times what a real glyph needs.
constexpr std::size_t most_work = std::size_t{1} << 18;

/// Expands one program's calls into `out`, counting the work so that no font can make it grow or
/// run without bound.
class Expansion {
public:
    Expansion(const qvCharstringSubrs& subrs, std::size_t budget)
        : the_subrs(subrs), the_budget(std::min(budget, most_work)) {}

    std::size_t work() const { return the_work; }

    bool expand(const qvCharstring& code, int depth) {
        if (depth > deepest_call)
            return false;
        for (const qvCharstringElement& element : code) {
            if (++the_work > the_budget)
                return false;
            if (!element.is(qvCharstringOp::CALLSUBR)) {
                out.push_back(element);
                continue;
            }
            // A call without a subroutine number is skipped.
            if (out.empty() || out.back().is_operator)
                continue;
            const int number = out.back().value;
            out.pop_back();
            const auto subr = the_subrs.find(number);
            if (subr == the_subrs.end())
                return false;
            note_flex(number);
            if (!expand(subr->second, depth + 1))
                return false;
        }
        return true;
    }

    qvCharstring out;

private:
    /// Subroutine 1 begins a flex and subroutine 0 ends it; in between lie the reference and
    /// control points, which are cut out so that the flex height, the end point and subroutine 0's
    /// setcurrentpoint remain. Subroutine 0 without a flex begun is an ordinary call.
    void note_flex(int number) {
        if (number == 1) {
            the_flex_start = out.size();
        } else if (number == 0 && the_flex_start) {
            const std::size_t end =
                std::max(*the_flex_start, out.size() - std::min<std::size_t>(3, out.size()));
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(*the_flex_start),
                      out.begin() + static_cast<std::ptrdiff_t>(end));
            the_flex_start.reset();
        }
    }

    const qvCharstringSubrs& the_subrs;
    std::size_t the_budget;
    std::size_t the_work = 0;
    std::optional<std::size_t> the_flex_start;
};

/// Draws the operators of a charstring into contours, keeping straight runs as one polyline.
class Pen {
public:
    explicit Pen(double scale) : the_scale(scale) {}

    void move(double dx, double dy) {
        end_contour_if_open();
        the_x += dx;
        the_y += dy;
        the_start = point();
    }

    void line(double dx, double dy) { line_to(the_x + dx, the_y + dy); }

    void line_to(double x, double y) {
        if (the_line.num_points() == 0)
            the_line.append(point());
        the_x = x;
        the_y = y;
        the_line.append(point());
    }

    void curve(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
        flush_line();
        const giPoint3 p0 = point();
        the_x += dx1;
        the_y += dy1;
        const giPoint3 p1 = point();
        the_x += dx2;
        the_y += dy2;
        const giPoint3 p2 = point();
        the_x += dx3;
        the_y += dy3;
        const csBezCurve3 bezier{p0, p1, p2, point()};
        the_contour.add_segment(&bezier);
        the_outline.has_curves = true;
    }

    /// Closes the contour with a line back to its start; the current point stays where it was, as
    /// the format has it.
    void close() {
        if (the_line.num_points() == 0)
            the_line.append(point());
        the_line.append(the_start);
        flush_line();
        end_contour();
    }

    void side_bearing(double sbx, double sby, double wx) {
        the_x = sbx;
        the_y = sby;
        the_sbx = sbx;
        the_outline.width = wx * the_scale;
    }

    double sbx() const { return the_sbx; }

    /// The outline drawn, with a contour left open at the end as one of its own.
    qvCharstringOutline finish() {
        end_contour_if_open();
        return std::move(the_outline);
    }

    qvCharstringOutline& outline() { return the_outline; }

private:
    giPoint3 point() const { return {the_x * the_scale, the_y * the_scale, 0}; }

    void flush_line() {
        if (the_line.num_points() == 0)
            return;
        the_contour.add_segment(&the_line);
        the_line.clear();
    }

    void end_contour() {
        the_outline.contours.push_back(std::move(the_contour));
        the_contour = qvContour();
    }

    void end_contour_if_open() {
        flush_line();
        if (the_contour.num_segments() > 0)
            end_contour();
    }

    double the_scale;
    double the_x = 0, the_y = 0;
    double the_sbx = 0;
    giPoint3 the_start{0, 0, 0};
    csPolyline3 the_line;
    qvContour the_contour;
    qvCharstringOutline the_outline;
};

/// How many operands each drawing operator takes.
int operand_count(qvCharstringOp op) {
    switch (op) {
    case qvCharstringOp::VMOVETO:
    case qvCharstringOp::HMOVETO:
    case qvCharstringOp::VLINETO:
    case qvCharstringOp::HLINETO:
        return 1;
    case qvCharstringOp::RMOVETO:
    case qvCharstringOp::RLINETO:
    case qvCharstringOp::HSBW:
    case qvCharstringOp::SETCURRENTPOINT:
        return 2;
    case qvCharstringOp::VHCURVETO:
    case qvCharstringOp::HVCURVETO:
    case qvCharstringOp::SBW:
        return 4;
    case qvCharstringOp::SEAC:
        return 5;
    case qvCharstringOp::RRCURVETO:
        return 6;
    case qvCharstringOp::CLOSEPATH:
    case qvCharstringOp::CALLSUBR:
        return 0;
    }
    return 0;
}

/// Runs one operator on its operands `a`; returns false when the program ends here.
bool run(qvCharstringOp op, const double* a, Pen& pen) {
    switch (op) {
    case qvCharstringOp::VMOVETO:
        pen.move(0, a[0]);
        break;
    case qvCharstringOp::RMOVETO:
        pen.move(a[0], a[1]);
        break;
    case qvCharstringOp::HMOVETO:
        pen.move(a[0], 0);
        break;
    case qvCharstringOp::VLINETO:
        pen.line(0, a[0]);
        break;
    case qvCharstringOp::RLINETO:
        pen.line(a[0], a[1]);
        break;
    case qvCharstringOp::HLINETO:
        pen.line(a[0], 0);
        break;
    case qvCharstringOp::RRCURVETO:
        pen.curve(a[0], a[1], a[2], a[3], a[4], a[5]);
        break;
    case qvCharstringOp::VHCURVETO:
        pen.curve(0, a[0], a[1], a[2], a[3], 0);
        break;
    case qvCharstringOp::HVCURVETO:
        pen.curve(a[0], 0, a[1], a[2], 0, a[3]);
        break;
    case qvCharstringOp::CLOSEPATH:
        pen.close();
        break;
    case qvCharstringOp::HSBW:
        pen.side_bearing(a[0], 0, a[1]);
        break;
    case qvCharstringOp::SBW:
        pen.side_bearing(a[0], a[1], a[2]);
        break;
    case qvCharstringOp::SETCURRENTPOINT:
        // The end of a flex, whose curves are not kept: a straight line keeps its corner.
        pen.line_to(a[0], a[1]);
        break;
    case qvCharstringOp::SEAC:
        pen.outline().seac = qvSeacParts{
            a[0], a[1], a[2], static_cast<int>(a[3]), static_cast<int>(a[4]), pen.sbx()};
        return false;
    case qvCharstringOp::CALLSUBR:
        break;
    }
    return true;
}

} // namespace

qvCharstring qv_decode_charstring(std::span<const std::uint8_t> plain) {
    qvCharstring program;
    std::size_t i = 0;
    const auto has = [&](std::size_t count) { return plain.size() - i >= count; };
    while (i < plain.size()) {
        const int v = plain[i++];
        if (v >= 32 && v <= 246) {
            program.push_back(qvCharstringElement::number(v - 139));
        } else if (v >= 247 && v <= 254) {
            if (!has(1))
                break;
            const int w = plain[i++];
            const int magnitude = (v < 251 ? v - 247 : v - 251) * 256 + w + 108;
            program.push_back(qvCharstringElement::number(v < 251 ? magnitude : -magnitude));
        } else if (v == 255) {
            if (!has(4))
                break;
            std::uint32_t bits = 0;
            for (int k = 0; k < 4; ++k)
                bits = (bits << 8) | plain[i++];
            program.push_back(qvCharstringElement::number(static_cast<std::int32_t>(bits)));
        } else if (v == 12) {
            if (!has(1))
                break;
            apply_rule(escaped_operator(plain[i++]), program);
        } else {
            apply_rule(one_byte_operator(v), program);
        }
    }
    return program;
}

std::optional<qvCharstring> qv_expand_charstring(const qvCharstring& program,
                                                 const qvCharstringSubrs& subrs,
                                                 std::size_t& budget) {
    Expansion expansion(subrs, budget);
    const bool expanded = expansion.expand(program, 0);
    budget -= std::min(budget, expansion.work());
    if (!expanded)
        return std::nullopt;
    return std::move(expansion.out);
}

qvCharstringOutline qv_interpret_charstring(const qvCharstring& expanded, double scale) {
    Pen pen(scale);
    std::vector<double> operands;
    for (const qvCharstringElement& element : expanded) {
        if (!element.is_operator) {
            operands.push_back(element.value);
            continue;
        }
        const auto op = static_cast<qvCharstringOp>(element.value);
        const std::size_t needed = static_cast<std::size_t>(operand_count(op));
        const bool enough = operands.size() >= needed;
        if (enough && !run(op, operands.data() + (operands.size() - needed), pen))
            break;
        operands.clear();
    }
    return pen.finish();
}
