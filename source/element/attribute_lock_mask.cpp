/*
 * Keeps one bit per attribute type, set while that type is locked. A bit's number is the position
 * the element store gives the type, not the type's code, so lock, unlock and locked all translate
 * the type through bit_of first.
 */
#include <qvs/element/attribute_lock_mask.h>

#include <qvs/base/print.h>
#include <qvs/element/element_store.h>
#include <qvs/system/system.h>

namespace {

/// The bit of a type, or -1 for one that is no attribute.
int bit_of(qvGraphicalElementType type) {
    const qvElementStore* store = qvS::element_store();
    return store ? store->attribute_index(type) : -1;
}

} // namespace

gsAttributeLockMask::gsAttributeLockMask() : gsMask(qvS::max_attributes()) {}

void gsAttributeLockMask::lock(qvGraphicalElementType type) {
    set_element(bit_of(type), 1);
}

void gsAttributeLockMask::unlock(qvGraphicalElementType type) {
    set_element(bit_of(type), 0);
}

int gsAttributeLockMask::locked(qvGraphicalElementType type) const {
    return get_element(bit_of(type));
}

void gsAttributeLockMask::print(std::ostream& out) const {
    qvPrintFrame frame(out, "gsAttributeLockMask");
    gsMask::print(out);
    frame.line("  The following graphical attributes are locked {");
    const qvElementStore* store = qvS::element_store();
    // The loop runs over codes of all elements, because the bits are numbered by position. Codes
    // that are no attribute are passed over before their bit is asked for, and without a store the
    // list stays empty.
    for (int code = 0; store && code < store->max_elements(); ++code) {
        const auto type = qvGraphicalElementType{code};
        if (store->attribute(type) && locked(type))
            frame.line("    ", type);
    }
    frame.line("  }");
}

std::ostream& operator<<(std::ostream& out, const gsAttributeLockMask& mask) {
    mask.print(out);
    return out;
}
