#pragma once

#include <qvs/platform/utility/type_id.h>

#include <iosfwd>

enum qvBaseTraceAction : int { qvTRACE_REFERENCE, qvTRACE_UNREFERENCE };

/// The root of every object that is shared between holders.
///
/// A new object has a count of 0. Each holder calls `reference()`, and the `unreference()` that
/// takes the count below 1 deletes the object. One that nobody referenced may live on the stack or
/// be deleted directly.
class qvBase {
public:
    using ut_root_type = qvBase;
    static constexpr utTypeID s_ut_type_id{utMAKE_TYPE, "qvBase"};

    qvBase();
    /// The count belongs to the object, not to its value: a copy starts at 0.
    qvBase(const qvBase&) : qvBase() {}
    qvBase& operator=(const qvBase&) { return *this; }
    /// Reports error 100 when the object still has holders.
    virtual ~qvBase();

    void reference() const { ++the_reference_count; }
    /// Releases one hold. Without one it reports error 110 and deletes the object all the same.
    void unreference() const {
        if (--the_reference_count < 1)
            destroy();
    }
    int reference_count() const { return the_reference_count; }

    static const utTypeID& ut_static_type() { return s_ut_type_id; }
    virtual const utTypeID& ut_dynamic_type() const { return s_ut_type_id; }
    virtual int ut_is_kind_of(const utTypeID& type) const { return type == s_ut_type_id; }
    static qvBase* ut_dynamic_cast(const qvBase* object) { return const_cast<qvBase*>(object); }

    void print(std::ostream& out) const;

    /// Writes the count to standard error when this object is the target for that action.
    void trace(qvBaseTraceAction action) const;
    /// The objects that `trace` speaks of. They are there to be set from a debugger.
    static const qvBase* s_reference_trace_target;
    static const qvBase* s_unreference_trace_target;

private:
    void destroy() const;

    mutable int the_reference_count = 0;
};

inline void qv_unreference(const qvBase* object) {
    object->unreference();
}

/// Orders objects by their addresses: -1, 0 or 1.
int qvBaseCmpFunc(const qvBase* a, const qvBase* b);
