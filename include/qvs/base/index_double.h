#pragma once

/// An index with a value to sort it by.
class gsIndexDouble {
public:
    gsIndexDouble(int index, double value) : the_index(index), the_value(value) {}

    int index() const { return the_index; }
    double value() const { return the_value; }

    /// 0 when the values are equal, 1 when this one is the larger, otherwise -1.
    int compare(const gsIndexDouble& other) const;
    /// Whether every later comparison is of the values themselves. At first it is of their
    /// magnitudes.
    static void compare_signed(int on) { s_compare_signed = on; }

private:
    static int s_compare_signed;

    int the_index;
    double the_value;
};
