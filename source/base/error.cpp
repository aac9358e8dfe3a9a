/*
 * Routes error codes to a replaceable handler or to the caller's own variable, and holds the flag
 * that tells whether the system is open.
 */
#include <qvs/base/error.h>

#include <qvs/platform/utility/stream_format.h>

#include <iostream>
#include <utility>

namespace {

// Never null, since qv_set_error_function puts the default in place of null; qvSerr can call it
// unchecked.
qvErrorFunction the_error_function = qv_print_error;
bool the_open_flag = false;

} // namespace

constinit int qv_last_error = 0;

void qvSerr(int code) {
    // Stored before the handler runs, so the handler can read it. The extra qvERR_NOT_OPEN report
    // below does not overwrite it.
    qv_last_error = code;
    the_error_function(code);
    if (!the_open_flag)
        the_error_function(qvERR_NOT_OPEN);
}

// With a non-null err the code goes there alone: no handler runs and qv_last_error keeps its
// value.
void qv_report_error(int code, int* err) {
    if (err)
        *err = code;
    else
        qvSerr(code);
}

void qv_print_error(int code) {
    const utScopedFormat format(std::cout);
    std::cout << "ERROR " << std::dec << code << " in QVS\n" << qv_error_message(code) << std::endl;
}

// Returns the handler it replaces, so that a caller can put it back later.
qvErrorFunction qv_set_error_function(qvErrorFunction function) {
    return std::exchange(the_error_function, function ? function : qv_print_error);
}

qvErrorFunction qv_error_function() {
    return the_error_function;
}

int qvSis_open() {
    return the_open_flag;
}

void qv_set_open_flag(bool open) {
    the_open_flag = open;
}
