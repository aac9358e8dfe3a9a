#pragma once

#include <string_view>

/// Writes a broken expectation to standard error. It returns, and the caller carries on with its
/// fallback.
void ut_report_assertion(std::string_view what);
