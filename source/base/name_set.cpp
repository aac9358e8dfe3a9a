/*
 * Builds a set of names from an array and prints it.
 */
#include <qvs/base/name_set.h>

#include <qvs/base/print.h>

// names may be null when count is zero or less, as nothing is then read.
qvNameSet::qvNameSet(const unsigned short* names, int count) {
    for (int i = 0; i < count; ++i)
        add(names[i]);
}

void qvNameSet::print(std::ostream& out) const {
    qvPrintFrame(out, "qvNameSet", *this).line(static_cast<const intcoSet&>(*this));
}
