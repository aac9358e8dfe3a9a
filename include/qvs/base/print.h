#pragma once

#include <qvs/base/base.h>
#include <qvs/platform/utility/stream_format.h>

#include <concepts>
#include <ostream>
#include <string_view>

/// Whether `print` functions label their fields. It is on at first.
int qvSprint_verbose();
void qvSprint_verbose(int on);

/// The frame of a `print`: "name {" now, one line for each call, and "}" when it is destroyed.
///
///     qvPrintFrame(out, "qvLineWidth", *this).field("  width is ", the_width);
class qvPrintFrame {
public:
    /// A few classes open with another text than " {" after their name, such as " { ".
    qvPrintFrame(std::ostream& out, std::string_view name, std::string_view opening = " {");
    /// Opens the frame and prints the object's `qvBase` part in it.
    qvPrintFrame(std::ostream& out, std::string_view name, const qvBase& object,
                 std::string_view opening = " {");
    ~qvPrintFrame();

    /// Writes a line that holds only a label, and only while verbose printing is on.
    qvPrintFrame& label(std::string_view text) {
        if (qvSprint_verbose())
            line(text);
        return *this;
    }

    /// Writes a line of values, behind their label while verbose printing is on.
    template <class... Values>
    qvPrintFrame& field(std::string_view label, const Values&... values) {
        return line(qvSprint_verbose() ? label : std::string_view(), values...);
    }

    /// Writes a value whose own output ends its line, such as a colour or a dump, behind its
    /// label while verbose printing is on.
    template <class Value>
    qvPrintFrame& block(std::string_view label, const Value& value) {
        if (qvSprint_verbose())
            the_out << label;
        the_out << value;
        return *this;
    }

    /// Writes an enum's name behind its label while verbose printing is on, else its number.
    template <class Enum>
    qvPrintFrame& enum_field(std::string_view label, Enum value) {
        return qvSprint_verbose() ? line(label, value) : line(static_cast<int>(value));
    }

    /// Writes a line that is the same whether or not printing is verbose.
    template <class... Values>
    qvPrintFrame& line(const Values&... values) {
        (the_out << ... << values) << '\n';
        return *this;
    }

private:
    std::ostream& the_out;
    utScopedFormat the_format;
};

/// Any counted object that prints itself can be written to a stream.
template <std::derived_from<qvBase> Object>
requires requires(const Object& object, std::ostream& out) {
    object.print(out);
}
std::ostream& operator<<(std::ostream& out, const Object& object) {
    object.print(out);
    return out;
}
