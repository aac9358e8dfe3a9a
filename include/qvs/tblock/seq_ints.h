#pragma once

#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/container/page_arr.h>

#include <iosfwd>

enum gsSeqIntsReverse : int { gsSEQ_INTS_REVERSE };

/// A sequence of integers that mostly count upward, kept as runs of consecutive values.
class gsSeqInts {
public:
    gsSeqInts() = default;
    /// The other's runs, last first. Each run still counts upward.
    gsSeqInts(gsSeqIntsReverse, const gsSeqInts& other)
        : the_runs(other.the_runs.rbegin(), other.the_runs.rend()), the_size(other.the_size) {}

    int size() const { return the_size; }
    int empty() const { return the_runs.empty(); }

    void append(int value);
    void clear() { *this = gsSeqInts(); }

    bool operator==(const gsSeqInts&) const = default;

    /// The number of runs, then the start and the length of each. The readers append, and stop at
    /// a run that is cut short or impossible; a stream then fails.
    void append_to_array(intcoPageArr& out) const;
    void read_from_array(const intcoPageArr& in, int position);
    std::ostream& write(std::ostream& out) const;
    std::istream& read(std::istream& in);

private:
    friend class gsSeqIntsIt;
    friend class gsSeqIntsSeqIt;

    struct Run {
        int start;
        unsigned char length;

        bool operator==(const Run&) const = default;
    };

    void put_runs(auto put) const;
    bool take_runs(auto take);

    coDynArr<Run> the_runs;
    int the_size = 0;
};

/// Walks the values: `for (gsSeqIntsIt it(&sequence); ++it;) use(it());`.
class gsSeqIntsIt {
public:
    explicit gsSeqIntsIt(const gsSeqInts* sequence) : the_sequence(sequence) {}

    /// Returns 0 after the last value, and is then back at the start.
    int operator++();
    int operator()() const { return the_sequence->the_runs[the_run].start + the_offset; }

private:
    const gsSeqInts* the_sequence;
    int the_run = -1;
    int the_offset = 0;
};

/// Walks the longest blocks of consecutive values.
class gsSeqIntsSeqIt {
public:
    explicit gsSeqIntsSeqIt(const gsSeqInts* sequence) : the_sequence(sequence) {}

    /// Returns 0 after the last block, and is then back at the start.
    int operator++();
    void sequence(int& start, int& length) const {
        start = the_start;
        length = the_length;
    }

private:
    const gsSeqInts* the_sequence;
    int the_next_run = 0;
    int the_start = 0;
    int the_length = 0;
};
