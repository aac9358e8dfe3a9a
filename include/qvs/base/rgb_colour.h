#pragma once

#include <qvs/base/colour.h>
#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/container/versioned_arr.h>

/// Red, green and blue and nothing else, for keeping colours in bulk.
class gsRGBColour {
public:
    constexpr gsRGBColour() = default;
    constexpr gsRGBColour(double red, double green, double blue) : the_channels{red, green, blue} {}
    explicit gsRGBColour(const gsColour& colour) { colour.rgb(the_channels); }

    gsRGBColour& become(utCopy, const gsColour& colour) { return *this = gsRGBColour(colour); }

    constexpr double red() const { return the_channels[qvRED]; }
    constexpr double green() const { return the_channels[qvGREEN]; }
    constexpr double blue() const { return the_channels[qvBLUE]; }
    /// The three channels, one after the other.
    constexpr const double* data() const { return the_channels; }

    constexpr bool operator==(const gsRGBColour&) const = default;

    void print(std::ostream& out) const;

private:
    double the_channels[3] = {};
};

std::ostream& operator<<(std::ostream& out, const gsRGBColour& colour);

/// The colours of a triangle block's nodes, stamped like every array of a mesh.
using gsArrRGBColour = coVersionedArr<gsRGBColour>;
