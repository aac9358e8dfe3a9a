/*
 * Prints a set in braces, with a separator that is empty before the first element: {} or {3, 5}.
 */
#include <qvs/platform/container/set.h>

#include <qvs/platform/utility/stream_format.h>

#include <ostream>

std::ostream& operator<<(std::ostream& out, const intcoSet& set) {
    const utScopedFormat format(out);
    const char* separator = "";
    out << '{';
    for (const int element : set)
        out << std::exchange(separator, ", ") << element;
    return out << '}';
}
