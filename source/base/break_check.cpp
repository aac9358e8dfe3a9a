/*
 * Asks a replaceable checker whether to break; a null checker restores qk_break_query.
 */
#include <qvs/base/break_check.h>

#include <qvs/platform/utility/break_query.h>

namespace {

qvBreakChecker the_break_checker = qk_break_query;

} // namespace

constinit int the_qvS_break_flag = 0;

int qvSbreak_flag() {
    // The flag is refreshed at each call and becomes 1 for a positive answer, otherwise 0.
    the_qvS_break_flag = qv_break_check() > 0;
    return the_qvS_break_flag;
}

void qv_set_break_checker(qvBreakChecker checker) {
    the_break_checker = checker ? checker : qk_break_query;
}

int qv_break_check() {
    return the_break_checker();
}
