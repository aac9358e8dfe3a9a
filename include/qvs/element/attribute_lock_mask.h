#pragma once

#include <qvs/base/element_type.h>
#include <qvs/base/mask.h>

/// One bit for each attribute type, set while the type is locked: a renderer ignores the attribute
/// elements of a locked type. All are unlocked at first.
class gsAttributeLockMask : public gsMask {
public:
    gsAttributeLockMask();
    gsAttributeLockMask(utCopy, const gsAttributeLockMask& other) : gsMask(utCOPY, other) {}
    gsAttributeLockMask& become(utCopy, const gsAttributeLockMask& other) {
        gsMask::become(utCOPY, other);
        return *this;
    }

    /// A type that is no attribute is never locked, and these leave it so.
    void lock(qvGraphicalElementType type);
    void unlock(qvGraphicalElementType type);
    int locked(qvGraphicalElementType type) const;

    void lock_all() { set_all(1); }
    void unlock_all() { set_all(0); }
    int all_unlocked() const { return check_all(0); }

    /// The bits, then the names of the locked types.
    void print(std::ostream& out) const;
};

std::ostream& operator<<(std::ostream& out, const gsAttributeLockMask& mask);
