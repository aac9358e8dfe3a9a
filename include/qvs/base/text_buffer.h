#pragma once

#include <qvs/base/base.h>
#include <qvs/base/instance_counter.h>

#include <algorithm>
#include <string>

/// A text that is built by appending to it.
class qvString : public qvBase {
public:
    QV_COUNT_INSTANCES(qvString);

    /// An empty text with room for `capacity` bytes; it grows beyond them when it must.
    explicit qvString(int capacity) { the_text.reserve(std::max(capacity, 0)); }

    /// Terminated by a zero, and valid until the text is changed.
    const char* text() const { return the_text.c_str(); }
    int length() const { return static_cast<int>(the_text.size()); }

    void concat(const char* text) {
        if (text)
            the_text += text;
    }
    void concat(const char* text, int count) {
        if (count > 0)
            the_text.append(text, count);
    }

    /// Removes the last `count` characters.
    void truncate(int count) { the_text.resize(length() - std::clamp(count, 0, length())); }
    void clear() { the_text.clear(); }

private:
    std::string the_text;
};
