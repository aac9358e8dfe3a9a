/*
 * Prints a colour inside a named frame; the temporary frame lasts until the statement ends, so its
 * brace follows the channels.
 */
#include <qvs/base/rgb_colour.h>

#include <qvs/base/print.h>

void gsRGBColour::print(std::ostream& out) const {
    qvPrintFrame(out, "gsRGBColour")
        .line("  colour is < ", red(), " , ", green(), " , ", blue(), " >");
}

std::ostream& operator<<(std::ostream& out, const gsRGBColour& colour) {
    colour.print(out);
    return out;
}
