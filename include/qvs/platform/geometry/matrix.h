#pragma once

#include <array>
#include <iosfwd>

/// A 4 by 4 matrix, stored row by row. The default is the identity.
class giMatrix4 {
public:
    constexpr giMatrix4() = default;
    constexpr explicit giMatrix4(const std::array<double, 16>& rows) : the_entries(rows) {}

    constexpr double operator()(int row, int column) const { return the_entries[4 * row + column]; }
    constexpr double& operator()(int row, int column) { return the_entries[4 * row + column]; }
    const double* data() const { return the_entries.data(); }
    double* data() { return the_entries.data(); }

    /// Swaps rows and columns, which converts to and from OpenGL's order.
    giMatrix4 transposed() const;
    giMatrix4 operator*(const giMatrix4& right) const;

    /// Whether no entry differs by more than the tolerance.
    int equal(const giMatrix4& other, double tolerance) const;
    bool operator==(const giMatrix4&) const = default;

private:
    std::array<double, 16> the_entries{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

/// Writes each row on a line of its own, with no line end after the last.
std::ostream& operator<<(std::ostream& out, const giMatrix4& matrix);
