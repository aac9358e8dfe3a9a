#pragma once

#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/instance_counter.h>

#include <iosfwd>
#include <vector>

/// Selects the constructors that fill a table with a hue ring or with an RGB cube.
enum qvFilledColourTableType : int { qvFILLED_COLOUR_TABLE };

/// Colours by index, for colours that an application gives as an index into a table.
///
/// The sixteen default colours are black, white, red, green, blue, cyan, magenta, yellow, orange,
/// lime, spring green, azure, violet, rose and two greys, each an index colour of its own position.
class qvColourTable : public qvBase {
public:
    QV_COUNT_INSTANCES(qvColourTable);

    /// n black RGB entries. A growth of 0 makes the table fixed in size; with `index_only`, it only
    /// takes index colours.
    qvColourTable(int n, int growth, int index_only);
    /// An empty table filled as its type says: the sixteen defaults for RGB and grey scale, black
    /// and white for mono.
    qvColourTable(qvColourTableType type, int index_only, int fixed);
    /// A ring of `hues` HSV hues at `saturations` levels from full to none, one block of hues per
    /// level, all of the given value.
    qvColourTable(qvFilledColourTableType, int hues, int saturations, double value);
    /// The sixteen defaults, then RGB colours through a cube of levels from `low` up to below
    /// `high`, blue changing fastest, up to n entries in all.
    qvColourTable(qvFilledColourTableType, int n, double low, double high);

    /// Stores a copy at entry i, growing the table with black entries as needed. Reports 1380 for
    /// a colour that is not an index colour in an index-only table, 1390 for a negative i and 1400
    /// for an i past the end of a fixed table, and then changes nothing.
    void set(int i, const gsColour& colour);
    /// A copy of entry i; error 1410 and black outside the table.
    gsColour query(int i) const;
    /// The entry nearest below position `index` whose colour index is `index`. When there is none,
    /// 2500 goes to `error`, or is reported when `error` is null, and the answer is entry 1, or
    /// white for a table of fewer than two entries.
    virtual gsColour indirect(int index, int* error) const;
    int size() const { return static_cast<int>(the_entries.size()); }
    qvColourTableType type() const { return the_type; }

    virtual void print(std::ostream& out) const;
    /// The same, but each entry as its red, green and blue.
    void print_as_rgb(std::ostream& out) const;

protected:
    /// Stores the type and fills the table with its colours, whatever the flags say.
    void set(qvColourTableType type);

private:
    static gsColour set_colour(int i, double red, double green, double blue) {
        return {i, red, green, blue};
    }
    void put_default_colours(int count);

    std::vector<gsColour> the_entries;
    qvColourTableType the_type = qvUNDEFINED_COLOUR_TABLE;
    int the_hold_index_colour_only;
    int the_fixed_size;
};
