#pragma once

using qvCloseFunction = void (*)();

/// Has a function called when the library's shared state is next released. Adding it again before
/// then changes nothing.
void qv_add_close_function(qvCloseFunction function);

/// Calls the close functions, newest first, and forgets them. It is for `qvS` alone.
void qv_run_close_functions();
