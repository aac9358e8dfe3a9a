#include <qvs/element/attribute_lock_mask.h>

#include <qvs/base/element_names.h>
#include <qvs/base/print.h>

#include "element/attribute_positions.h"

#include <iterator>

gsAttributeLockMask::gsAttributeLockMask() : gsMask(qv_attribute_count) {}

void gsAttributeLockMask::lock(qvGraphicalElementType type) {
    set_element(qv_attribute_index(type), 1);
}

void gsAttributeLockMask::unlock(qvGraphicalElementType type) {
    set_element(qv_attribute_index(type), 0);
}

int gsAttributeLockMask::locked(qvGraphicalElementType type) const {
    return get_element(qv_attribute_index(type));
}

void gsAttributeLockMask::print(std::ostream& out) const {
    qvPrintFrame frame(out, "gsAttributeLockMask");
    gsMask::print(out);
    frame.line("  The following graphical attributes are locked {");
    for (int code = 0; code < std::ssize(qv_element_names); ++code) {
        const auto type = qvGraphicalElementType{code};
        if (qv_attribute_index(type) >= 0 && locked(type))
            frame.line("    ", type);
    }
    frame.line("  }");
}

std::ostream& operator<<(std::ostream& out, const gsAttributeLockMask& mask) {
    mask.print(out);
    return out;
}
