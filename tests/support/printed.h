#pragma once

#include <qvs/base/print.h>

#include <sstream>
#include <string>
#include <vector>

/// What `operator<<` writes for a value.
template <class Value>
std::string printed(const Value& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

/// The same with verbose printing off.
template <class Value>
std::string printed_tersely(const Value& value) {
    qvSprint_verbose(0);
    const std::string text = printed(value);
    qvSprint_verbose(1);
    return text;
}

/// The lines of a dump's outermost frame, each nested frame standing as its opening line alone
/// (the one that ends in "{", perhaps with blanks after it). Addresses read "@", so that a dump
/// compares with its text.
std::vector<std::string> outer_lines(const std::string& dump);
