#pragma once

#include <iosfwd>

class qvBase;

/// Gives serial numbers to the counted objects that are made while it is enabled, so that one
/// which is never released can be recognised in the next run. It is disabled at first.
class gsHeap {
public:
    gsHeap() = delete;

    static void enable(int on);
    /// Forgets every object; the next one gets the number 1.
    static void clear();

    /// Gives the object the next number and returns it, or returns 0 while disabled.
    static int object_add(const qvBase* object);
    /// Forgets the object and returns whether it had a number, or returns 0 while disabled.
    static int object_remove(const qvBase* object);
    /// 0 for an object without one.
    static int serial_number(const qvBase* object);

    /// Keeps a number where a debugger's conditional breakpoint can read it.
    static void assert_when(int serial_number);

    /// Lists the addresses and numbers of the objects, oldest first, unless disabled.
    static void print(std::ostream& out);

private:
    static int the_assert_number;
};
