/*
 * Every query gets 0, whatever the program is doing.
 */
#include <qvs/platform/utility/break_query.h>

int qk_break_query() {
    return 0;
}
