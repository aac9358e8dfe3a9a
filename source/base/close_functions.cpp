#include <qvs/base/close_functions.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constinit std::vector<qvCloseFunction> the_newest_first;

} // namespace

void qv_add_close_function(qvCloseFunction function) {
    if (function && std::count(the_newest_first.begin(), the_newest_first.end(), function) == 0)
        the_newest_first.insert(the_newest_first.begin(), function);
}

void qv_run_close_functions() {
    // One that is added meanwhile waits for the next close.
    for (const qvCloseFunction function : std::exchange(the_newest_first, {}))
        function();
}
