#pragma once

#include <qvs/base/error_codes.h>

using qvErrorFunction = void (*)(int code);

/// Stores `code` as the last error and passes it to the error function. It always returns: the
/// operation that reported carries on with its own fallback.
void qvSerr(int code);

/// Installs the function that `qvSerr` calls and returns the one it replaces.
qvErrorFunction qv_set_error_function(qvErrorFunction function);
