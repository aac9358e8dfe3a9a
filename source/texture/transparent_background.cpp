/*
 * Compares two transparent backgrounds; the colour counts, by its RGB value, only when both have
 * the type qvTRANSPARENT_COLOUR.
 */
#include <qvs/texture/transparent_background.h>

int gsTransparentBackground::equal(const gsTransparentBackground& other) const {
    if (the_type != other.the_type)
        return 0;
    if (the_type != qvTRANSPARENT_COLOUR)
        return 1;
    gsRGB mine, theirs;
    the_colour.rgb(mine);
    other.the_colour.rgb(theirs);
    return mine == theirs;
}
