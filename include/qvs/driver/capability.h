#pragma once

#include <memory>

/// One entry of a capability's description: a value of the capability, or a count, and its name.
///
/// A description is an array made with `new[]`; whoever receives it releases it with `delete[]`,
/// which frees every entry's text.
class gsCapability {
public:
    gsCapability() = default;
    gsCapability(const gsCapability&) = delete;
    gsCapability& operator=(const gsCapability&) = delete;

    int value() const { return the_value; }
    void value(int value) { the_value = value; }

    /// Null until set.
    const char* descriptor() const { return the_descriptor.get(); }
    /// Keeps a copy of the text, or nothing for null.
    void descriptor(const char* text);

private:
    int the_value = 0;
    std::unique_ptr<char[]> the_descriptor;
};
