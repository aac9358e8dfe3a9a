/*
 * Supplies defaults and printing for the two name set attributes, which share print_names and
 * differ in the label passed to it.
 */
#include <qvs/element/name_set_attributes.h>

qvGraphicalAttribute* qvAddToNameSet::static_default_value() {
    return new qvAddToNameSet;
}

void qvAddToNameSet::print(std::ostream& out) const {
    print_names(out, "  adding set ");
}

qvGraphicalAttribute* qvRemoveFromNameSet::static_default_value() {
    return new qvRemoveFromNameSet(0);
}

void qvRemoveFromNameSet::print(std::ostream& out) const {
    print_names(out, "  removing set ");
}
