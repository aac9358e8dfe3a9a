#pragma once

#include <iosfwd>

/// Reports how many objects of each counted class are alive. After `qvSclose` those are leaks.
class gsLeakChecker {
public:
    gsLeakChecker() = delete;

    /// Lists the classes whose count is not 0, or `all` of them.
    static void print_instance_counters(std::ostream& out, int all);
    /// The same on standard output.
    static void print_instance_counters(int all);

    /// The sum of the report's counts.
    static int all_instance_counts();
    /// Copies the report's counts in its order, at most `size` of them, and returns how many. A
    /// size below 1 is returned as it is.
    static int store_instance_counters(int* counts, int size);
};
