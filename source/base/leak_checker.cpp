/*
 * Reports the instance counters under section headings, and gives their sum or a copy of them.
 * Names and counts are parallel arrays that share an index, and the sections divide that index
 * range into consecutive runs. Classes beyond the last section are left out of the report, the sum
 * and the copy alike.
 */
#include <qvs/base/leak_checker.h>

#include <qvs/base/instance_counter.h>
#include <qvs/platform/utility/stream_format.h>

#include <algorithm>
#include <iostream>
#include <numeric>
#include <string>

namespace {

/// A section of the report. Its classes follow those of the section before in the counter table.
struct Group {
    std::string_view title;
    // One past the section's last class, so it is also where the next section begins.
    int end;
};

// Each section is bounded by the name of its last class. The ends must rise from row to row, and a
// class added to the counter table after a section's last one falls into the next section.
constexpr Group groups[] = {
    {"Miscellaneous", qv_counter_index("qvOGLTexObject") + 1},
    {"Containers", qv_counter_index("qvSpecReflectanceMap") + 1},
    {"Attributes", qv_counter_index("qvZbufferFlag") + 1},
    {"Primitives", qv_counter_index("qvTripolator") + 1},
};

constexpr int reported_classes = std::rbegin(groups)->end;

} // namespace

void gsLeakChecker::print_instance_counters(std::ostream& out, int all) {
    constexpr std::string_view title = "Instance Counter Statistics";
    const std::string rule(title.size(), '=');
    const utScopedFormat format(out);

    out << std::dec << '\n' << title << '\n' << rule << '\n';
    // Carried across the sections and never reset, so each starts where the one before stopped.
    int index = 0;
    for (const Group& group : groups) {
        out << group.title << '\n' << std::string(group.title.size(), '-') << '\n';
        for (; index < group.end; ++index) {
            // Without `all`, only classes with a nonzero count are listed; the headings appear
            // either way.
            if (all || qv_instance_counts[index] != 0)
                out << qv_counted_classes[index] << ": " << qv_instance_counts[index] << '\n';
        }
        out << '\n';
    }
    out << rule << '\n' << std::endl;
}

void gsLeakChecker::print_instance_counters(int all) {
    print_instance_counters(std::cout, all);
}

int gsLeakChecker::all_instance_counts() {
    return std::accumulate(qv_instance_counts, qv_instance_counts + reported_classes, 0);
}

// Returns how many counters were copied when size is zero or more: the smaller of size and
// reported_classes. The caller's array may be shorter than the full list.
int gsLeakChecker::store_instance_counters(int* counts, int size) {
    const int stored = std::min(size, reported_classes);
    if (stored > 0)
        std::copy_n(qv_instance_counts, stored, counts);
    return stored;
}
