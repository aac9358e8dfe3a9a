#pragma once

#include <qvs/base/error.h>

#include <vector>

/// While it lives, collects the errors that the library reports instead of printing them. The
/// reminder that follows every report while the library is closed is left out.
class ErrorLog {
public:
    ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    /// Fails the test when an error was reported that nobody took.
    ~ErrorLog();

    /// The codes reported since the last call, oldest first.
    std::vector<int> take();

private:
    std::vector<int> the_codes;
    ErrorLog* the_outer_log;
    qvErrorFunction the_outer_function;
};
