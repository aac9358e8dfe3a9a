#include <qvs/base/base.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>

qvBase::qvBase() = default;

qvBase::~qvBase() {
    if (the_reference_count != 0)
        qvSerr(qvERR_DESTROYED_WHILE_REFERENCED);
    the_reference_count = -1;
}

void qvBase::destroy() const {
    if (the_reference_count < 0)
        qvSerr(qvERR_REFERENCE_COUNT_NEGATIVE);
    delete this;
}

void qvBase::print(std::ostream& out) const {
    qvPrintFrame(out, "qvBase").field("  reference count is ", the_reference_count);
}
