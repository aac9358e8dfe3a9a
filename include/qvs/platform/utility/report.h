#pragma once

#include <string_view>

/// Writes a broken expectation to standard error. It returns, and the caller carries on with its
/// fallback.
void ut_report_assertion(std::string_view what);
/// The same, with the place in the source where it was noticed.
void ut_report_assert_failure(const char* file, int line, std::string_view what);

/// Whose numbering the code of a failed call follows.
enum qkErrorType : int { qkSYSTEM_ERROR = 0, qkGRAPHICS_ERROR = 2 };

/// The response to a failed call of the operating system or of a graphics library.
class qkError {
public:
    /// Writes the failure to standard error and returns. A `detail` of 0 is left out.
    static void error(const char* file, int line, int code, qkErrorType type, int detail = 0);
};
