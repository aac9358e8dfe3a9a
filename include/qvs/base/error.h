#pragma once

#include <qvs/base/error_codes.h>

using qvErrorFunction = void (*)(int code);

/// Stores `code` as the last error and passes it to the error function, followed by error 2740
/// while the library is not open. It always returns: the operation that reported carries on with
/// its own fallback.
void qvSerr(int code);

/// Stores `code` in `*err` when the caller gave a place for it, and reports it through `qvSerr`
/// when not.
void qv_report_error(int code, int* err);

/// The code of the latest report, 0 before the first. Applications read it as `qvS::ier`.
extern int qv_last_error;

/// The default error function: writes the code and its message to standard output.
void qv_print_error(int code);

/// Installs the function that `qvSerr` calls, or `qv_print_error` for null, and returns the one it
/// replaces.
qvErrorFunction qv_set_error_function(qvErrorFunction function);
qvErrorFunction qv_error_function();

/// The message of a code. An unknown code gets the message of `qvERR_UNKNOWN_CODE`.
const char* qv_error_message(int code);

/// Copies at most `size` bytes of a code's message and stores their number in `length`. The copy is
/// terminated only when there is room left over.
void qv_error_message(int code, char* buffer, int size, int* length);

/// 1 between `qvSopen` and `qvSclose`, otherwise 0.
int qvSis_open();

/// Sets what `qvSis_open` answers. It is for `qvSopen` and `qvSclose` alone.
void qv_set_open_flag(bool open);
