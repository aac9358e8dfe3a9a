/*
 * Matches tolerances to a fixed set of slot numbers, which the tessellation caches use as indexes.
 * The slots are kept from coarsest to finest, and each has a stamp from a rising counter that
 * tells when it was last used, 0 meaning never. find_match() looks for a held tolerance that is
 * close enough; when it finds none, callers turn to set_tolerance(), which gives the least
 * recently used slot the new tolerance.
 */
#include <qvs/wbx/tess_tolerance_table.h>

#include <qvs/base/close_functions.h>
#include <qvs/base/print.h>
#include <qvs/platform/utility/report.h>

#include <algorithm>
#include <vector>

namespace {

int curve_cache_size = 2;
int surf_cache_size = 1;

/// The marks of the sanity check, one for each slot number; freed when the library closes.
std::vector<int>& sanity_marks() {
    static std::vector<int> marks;
    return marks;
}

void free_sanity_marks() {
    // Swapping with an empty vector gives up the memory, whereas clear() would keep the capacity.
    std::vector<int>().swap(sanity_marks());
}

} // namespace

void gsTessToleranceTableSlot::print(std::ostream& out) const {
    qvPrintFrame(out, "gsTessToleranceTableSlot")
        .line("Slot Number: ", the_slot_number)
        .line("Tolerance: ", the_tolerance)
        .line("Reference count: ", the_stamp);
}

std::ostream& operator<<(std::ostream& out, const gsTessToleranceTableSlot& slot) {
    slot.print(out);
    return out;
}

gsTessToleranceTable::gsTessToleranceTable(int slots) : the_size(slots) {
    clear();
}

void gsTessToleranceTable::clear() {
    the_slots.clear();
    for (int i = 0; i < the_size; ++i)
        the_slots.emplace_back(i, 0.0);
    the_use_counter = 0;
    the_last_slot = -1;
    the_last_tolerance = 0.0;
}

// Although const, a match counts as a use: it renews the stamp and becomes the latest slot. A miss
// leaves both as they were and sets found to 0.
int gsTessToleranceTable::find_match(double t, double& found) const {
    found = 0.0;
    const double limit = 1.01 * t;
    // For t = 0.1 the limit is 0.101. With 0.2, 0.08 and 0.06 held, 0.2 is too coarse and 0.08 is
    // taken, the coarsest that will do. If the first candidate is below 0.05, those after it are
    // no coarser, so there is no need to look further.
    const auto slot = std::find_if(the_slots.begin(), the_slots.end(), [&](const auto& slot) {
        return slot.the_stamp != 0 && !(slot.the_tolerance > limit);
    });
    if (slot == the_slots.end() || slot->the_tolerance < 0.5 * t)
        return -1;
    the_last_slot = slot->the_slot_number;
    the_last_tolerance = found = slot->the_tolerance;
    slot->the_stamp = ++the_use_counter;
    return the_last_slot;
}

int gsTessToleranceTable::set_tolerance(double t) {
    if (the_slots.empty())
        return -1;
    // Unused slots have stamp 0 and so are taken before any slot in use.
    const auto oldest =
        std::min_element(the_slots.begin(), the_slots.end(),
                         [](const auto& a, const auto& b) { return a.the_stamp < b.the_stamp; });
    // The number stays with the slot while its position in the list changes, so caches must be
    // indexed by the number and not by the position.
    gsTessToleranceTableSlot slot(oldest->the_slot_number, t);
    slot.the_stamp = ++the_use_counter;
    the_slots.erase(oldest);
    // After the slots of the same tolerance, before the first finer one.
    const auto finer = std::find_if(the_slots.begin(), the_slots.end(),
                                    [t](const auto& other) { return other.the_tolerance < t; });
    // Keeps the order that find_match() relies on: with 0.2 and 0.1 left, 0.15 goes between them.
    the_slots.insert(finer, slot);
    the_last_slot = slot.the_slot_number;
    the_last_tolerance = t;
    return the_last_slot;
}

// Returns 0 and leaves min and max untouched when no slot is in use.
int gsTessToleranceTable::min_max_tolerances(double& min, double& max) const {
    bool any = false;
    for (const auto& slot : the_slots) {
        if (slot.the_stamp == 0)
            continue;
        min = any ? std::min(min, slot.the_tolerance) : slot.the_tolerance;
        max = any ? std::max(max, slot.the_tolerance) : slot.the_tolerance;
        any = true;
    }
    return any;
}

void gsTessToleranceTable::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "gsTessToleranceTable");
    out << "Size: " << the_size << '\n'
        << "Reference count: " << the_use_counter << '\n'
        << "Last slot: " << the_last_slot << '\n'
        << "Last slot tolerance: " << the_last_tolerance << '\n';
    for (const auto& slot : the_slots)
        slot.print(out);
}

std::ostream& operator<<(std::ostream& out, const gsTessToleranceTable& table) {
    table.print(out);
    return out;
}

int qv_tess_curve_cache_size() {
    return curve_cache_size;
}

// The size is read when a gsTessCurve is built, so existing ones keep theirs. Values below 1 are
// ignored.
void qv_tess_curve_cache_size(int slots) {
    if (slots >= 1)
        curve_cache_size = slots;
}

int qv_tess_surf_cache_size() {
    return surf_cache_size;
}

void qv_tess_surf_cache_size(int slots) {
    if (slots >= 1)
        surf_cache_size = slots;
}

int gsTessToleranceTable::check_sanity() const {
    ut_report_assert_failure(__FILE_NAME__, 412,
                             "Debug code called in release build | Testing tolerance table sanity");
    // Passing this test also means that the_size is not negative, which its conversion to an
    // unsigned size below depends on.
    if (std::ssize(the_slots) != the_size)
        return 0;
    static const bool registered = (qv_add_close_function(free_sanity_marks), true);
    (void)registered;
    std::vector<int>& marks = sanity_marks();
    marks.assign(std::max<std::size_t>(marks.size(), the_size), 0);
    // The mark is 0 at a number's first appearance and non-zero at a repeat, so numbers 0 and 0 in
    // a table of two fail at the second. As the count is already right, numbers in range without
    // repeats cover each slot once.
    for (const gsTessToleranceTableSlot& slot : the_slots) {
        if (slot.the_slot_number < 0 || slot.the_slot_number >= the_size ||
            marks[slot.the_slot_number]++)
            return 0;
    }
    return 1;
}
