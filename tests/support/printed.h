#pragma once

#include <qvs/base/print.h>

#include <sstream>
#include <string>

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
