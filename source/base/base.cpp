/*
 * Registers objects with gsHeap for as long as they live, checks their reference count at
 * destruction and traces chosen objects.
 */
#include <qvs/base/base.h>

#include <qvs/base/error.h>
#include <qvs/base/heap.h>
#include <qvs/base/print.h>

#include <functional>
#include <iostream>

constinit const qvBase* qvBase::s_reference_trace_target = nullptr;
constinit const qvBase* qvBase::s_unreference_trace_target = nullptr;

qvBase::qvBase() {
    gsHeap::object_add(this);
}

qvBase::~qvBase() {
    if (the_reference_count != 0)
        qvSerr(qvERR_DESTROYED_WHILE_REFERENCED);
    // A count of -1 is the state that destroy() reports as an error.
    the_reference_count = -1;
    gsHeap::object_remove(this);
}

void qvBase::destroy() const {
    if (the_reference_count < 0)
        qvSerr(qvERR_REFERENCE_COUNT_NEGATIVE);
    delete this;
}

void qvBase::print(std::ostream& out) const {
    qvPrintFrame(out, "qvBase").field("  reference count is ", the_reference_count);
}

void qvBase::trace(qvBaseTraceAction action) const {
    const bool referencing = action == qvTRACE_REFERENCE;
    // Referencing and unreferencing have separate targets, both null at first, so nothing is
    // printed until one is set to this object.
    if (this != (referencing ? s_reference_trace_target : s_unreference_trace_target))
        return;
    const utScopedFormat format(std::cerr);
    std::cerr << (referencing ? "qvBase::trace. ref. " : "qvBase::trace. unref. ")
              << the_reference_count << std::endl;
}

int qvBaseCmpFunc(const qvBase* a, const qvBase* b) {
    if (a == b)
        return 0;
    // std::less orders unrelated pointers consistently, which the built-in operator does not
    // promise.
    return std::less<>()(a, b) ? -1 : 1;
}
