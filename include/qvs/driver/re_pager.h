#pragma once

/// Walks a sequence of source pages of any sizes and fills destination pages of one size from
/// them, one step at a time, so that the caller keeps the pages and does the copying.
///
/// The caller calls `more` while it returns 1; each step sets exactly one of:
/// - `need_source`: fetch the next source page and pass its size, 0 when there is none, from the
///   next call on;
/// - `need_destination`: start a new destination page;
/// - `flush`: complete the destination page with `flush_count` entries, which may be 0;
/// - `run` above 0: copy `run` entries from `source_offset` of the source page to
///   `destination_offset` of the destination page.
/// The walk ends with a flush of the page in progress after the source size 0.
class gsRePager {
public:
    int more(int& flush, int& flush_count, int& need_source, int source_size, int& need_destination,
             int destination_size, int& run, int& source_offset, int& destination_offset);

private:
    bool the_finished = false;
    int the_source_position = -1;
    int the_destination_position = -1;
};
