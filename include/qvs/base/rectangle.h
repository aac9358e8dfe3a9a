#pragma once

/// A width and a height. It is invalid while either is 0.
class gsRectangle {
public:
    gsRectangle() = default;
    gsRectangle(int width, int height) : the_width(width), the_height(height) {}

    int width() const { return the_width; }
    void width(int width) { the_width = width; }
    int height() const { return the_height; }
    void height(int height) { the_height = height; }

    void size(int width, int height) { *this = {width, height}; }
    void get_size(int& width, int& height) const {
        width = the_width;
        height = the_height;
    }

    int invalid() const { return the_width == 0 || the_height == 0; }
    void set_invalid() { *this = {}; }

    /// An invalid rectangle equals nothing, not even itself.
    bool operator==(const gsRectangle& other) const {
        return !invalid() && the_width == other.the_width && the_height == other.the_height;
    }

private:
    int the_width = 0;
    int the_height = 0;
};
