#include <qvs/base/error.h>

#include <utility>

namespace {

qvErrorFunction the_error_function = nullptr;

} // namespace

void qvSerr(int code) {
    if (the_error_function)
        the_error_function(code);
}

qvErrorFunction qv_set_error_function(qvErrorFunction function) {
    return std::exchange(the_error_function, function);
}
