/*
 * Routes the library's error reports into the innermost living ErrorLog, so logs can nest and must
 * be destroyed in reverse order of construction.
 */
#include "support/errors.h"

#include <gmock/gmock.h>

#include <utility>

namespace {

ErrorLog* the_current_log = nullptr;

} // namespace

// the_current_log is set before the function is installed, because the captureless function finds
// its log through it.
ErrorLog::ErrorLog()
    : the_outer_log(std::exchange(the_current_log, this)),
      the_outer_function(qv_set_error_function([](int code) {
          if (code != qvERR_NOT_OPEN)
              the_current_log->the_codes.push_back(code);
      })) {}

ErrorLog::~ErrorLog() {
    EXPECT_THAT(the_codes, testing::IsEmpty()) << "the library reported unexpected errors";
    qv_set_error_function(the_outer_function);
    the_current_log = the_outer_log;
}

std::vector<int> ErrorLog::take() {
    return std::exchange(the_codes, {});
}
