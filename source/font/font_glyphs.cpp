/*
 * Keeps a font's glyphs sorted by code, each with its outline and its left and right extents. add
 * puts an entry in its place and find relies on that order, so a code must not change once its
 * entry is in the list. Scaling and printing run over the same list from the lowest code up.
 */
#include <qvs/font/font_base.h>

#include <qvs/base/print.h>

#include <algorithm>
#include <ostream>

qvFontBaseChar::qvFontBaseChar(int code, qvCharacter* character, double left, double right)
    : the_code(code), the_character(character), the_left(left), the_right(right) {}

qvFontBaseChar::~qvFontBaseChar() = default;

// Divides, so d is the size that becomes 1: with d 2, a point at x 4 moves to x 2. The extents are
// scaled along with the outline to keep the two in step, even for a glyph that has no outline. d
// must not be 0.
void qvFontBaseChar::scale(double d) {
    if (the_character) {
        qvMultiline& outline = *the_character->outline();
        for (int i = 0; i < outline.size(); ++i) {
            for (giPoint3& point : outline[i].points()) {
                point.x /= d;
                point.y /= d;
            }
        }
    }
    the_left /= d;
    the_right /= d;
}

void qvFontBaseChar::print(std::ostream& out, int level) const {
    qvPrintFrame frame(out, "qvFontBaseChar");
    frame.field("  ascii value is ", the_code, " = ", static_cast<char>(the_code))
        .field("  left is ", the_left)
        .field("  right is ", the_right);
    if (!the_character)
        frame.line("Pointer to polylines of character is NULL");
    else if (level == 0)
        frame.line("  made of ", the_character->outline()->size(), " polylines");
    else
        the_character->outline()->print(out);
}

qvFontBaseCharList::~qvFontBaseCharList() = default;

void qvFontBaseCharList::add(qvFontBaseChar* entry) {
    // Owned at once, so that the entry is freed if the insertion throws. A null entry is ignored.
    std::unique_ptr<qvFontBaseChar> owned(entry);
    if (!owned)
        return;
    // Gives the place after entries with the same code, so duplicates stay in the order they were
    // added.
    const auto after = std::upper_bound(the_entries.begin(), the_entries.end(), owned->ascii(),
                                        [](int code, const std::unique_ptr<qvFontBaseChar>& other) {
                                            return code < other->ascii();
                                        });
    the_entries.insert(after, std::move(owned));
}

// Binary search between low and high, high excluded. For 68 among 65, 66 and 67 it probes index 1,
// sets low to 2, then probes index 2 and gives null. An empty list skips the loop, and among
// duplicates the first one probed is returned.
qvFontBaseChar* qvFontBaseCharList::find(int code) const {
    const int count = nelements();
    int low = 0, high = count, probe = count / 2;
    while (probe < count) {
        const int found = the_entries[probe]->ascii();
        if (found == code)
            return the_entries[probe].get();
        // The probe equals low only when at most one entry is left, and that one has just been
        // compared.
        if (probe == low)
            return nullptr;
        if (code < found)
            high = probe;
        else
            low = probe + 1;
        probe = low + (high - low) / 2;
    }
    return nullptr;
}

void qvFontBaseCharList::scale_all(double d) {
    for (const auto& entry : the_entries)
        entry->scale(d);
}

void qvFontBaseCharList::print(std::ostream& out, int level) const {
    qvPrintFrame frame(out, "qvFontBaseCharList");
    for (const auto& entry : the_entries)
        entry->print(out, level);
}
