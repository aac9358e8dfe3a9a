#include <qvs/system/system.h>

#include <qvs/base/leak_checker.h>
#include <qvs/base/print.h>

namespace {

int the_debug_flags[qvMAX_DEBUG_FLAG_TYPE] = {};

bool check_exists(qvDebugFlagType flag) {
    if (flag >= 0 && flag < qvMAX_DEBUG_FLAG_TYPE)
        return true;
    qvSerr(qvERR_DEBUG_FLAG_RANGE);
    return false;
}

} // namespace

int qvS::debug_flag(qvDebugFlagType flag) {
    return check_exists(flag) ? the_debug_flags[flag] : 0;
}

void qvS::debug_flag(qvDebugFlagType flag, int value) {
    if (check_exists(flag))
        the_debug_flags[flag] = value;
}

void qvS::print_debug() {
    for (const int set : the_debug_flags) {
        if (set)
            gsLeakChecker::print_instance_counters(0);
    }
}

void qvS::print(std::ostream& out, int /*depth*/) {
    qvPrintFrame frame(out, "qvS");
    frame.line("initialisation count is ", count)
        .line("break flag is ", the_qvS_break_flag)
        .line("error code ier is ", ier)
        .line("error reporting function is ",
              queryerrfunc() == qv_print_error ? "standard function" : "a user function");
}
