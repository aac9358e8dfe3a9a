/*
 * Writes assertion failures and errors to std::cerr, one line each, and returns to the caller.
 */
#include <qvs/platform/utility/report.h>

#include <iostream>
#include <string>

namespace {

std::string place(const char* file, int line) {
    return std::string(file ? file : "?") + ':' + std::to_string(line) + ": ";
}

} // namespace

void ut_report_assertion(std::string_view what) {
    std::cerr << "Assertion failed: " << what << '\n';
}

void ut_report_assert_failure(const char* file, int line, std::string_view what) {
    std::cerr << place(file, line);
    ut_report_assertion(what);
}

void qkError::error(const char* file, int line, int code, qkErrorType type, int detail) {
    std::cerr << place(file, line) << (type == qkGRAPHICS_ERROR ? "Graphics" : "System")
              << " error " << std::to_string(code);
    if (detail != 0)
        std::cerr << " (" << std::to_string(detail) << ')';
    std::cerr << '\n';
}
