/*
 * Plans a copy between source and destination pages of different sizes, where each call to more()
 * asks the caller for one step and 0 means the walk is over. With a source page of 5 and
 * destination pages of 3 it asks for both pages, a run of 3, a flush, a new destination, a run of
 * 2 and more source; a source_size of 0 then flushes the last 2.
 */
#include <qvs/driver/re_pager.h>

#include <algorithm>

int gsRePager::more(int& flush, int& flush_count, int& need_source, int source_size,
                    int& need_destination, int destination_size, int& run, int& source_offset,
                    int& destination_offset) {
    flush = flush_count = need_source = need_destination = run = source_offset =
        destination_offset = 0;
    if (the_finished)
        return 0;
    if (the_source_position == -1) {
        need_source = 1;
        the_source_position = 0;
        return 1;
    }
    if (source_size == 0) {
        // A walk whose source was empty from the start still completes one page, of nothing.
        flush = 1;
        flush_count = std::max(the_destination_position, 0);
        the_finished = true;
        return 1;
    }
    if (the_destination_position == -1) {
        need_destination = 1;
        the_destination_position = 0;
        return 1;
    }
    // Tested before the source, so a page filled exactly is flushed at once and the closing flush
    // then has a count of 0.
    if (destination_size - the_destination_position < 1) {
        flush = 1;
        flush_count = destination_size;
        the_destination_position = -1;
        return 1;
    }
    if (source_size - the_source_position < 1) {
        need_source = 1;
        the_source_position = 0;
        return 1;
    }
    run = std::min(source_size - the_source_position, destination_size - the_destination_position);
    source_offset = the_source_position;
    destination_offset = the_destination_position;
    the_source_position += run;
    the_destination_position += run;
    return 1;
}
