#pragma once

#include <memory>
#include <utility>

class gdFont;

/// What a device-context font is asked for: a face name, a height in device units, and the
/// angles, in tenths of a degree, of the line of text (escapement) and of each character's own
/// baseline (orientation).
class gsTTProps {
public:
    /// The longest face name kept; a longer one is cut to it.
    static constexpr int max_face_name = 31;

    /// A null name gives the empty name.
    gsTTProps(const char* face_name, int height, int escapement, int orientation);

    const char* facename() const { return the_face_name; }
    /// Copies at most `max_face_name` characters; null leaves the name as it is.
    void facename(const char* name);
    int height() const { return the_height; }
    void height(int height) { the_height = height; }
    int escapement() const { return the_escapement; }
    void escapement(int escapement) { the_escapement = escapement; }
    int orientation() const { return the_orientation; }
    void orientation(int orientation) { the_orientation = orientation; }

    /// 1 when the three numbers are equal and the names are the same, case and all; else 0.
    int equal(const gsTTProps& other) const;

private:
    char the_face_name[36] = {};
    int the_height;
    int the_escapement;
    int the_orientation;
};

/// One font of a GDI driver's cache: the request it was made for, the driver's use stamp from when
/// it was last made or found, and the font itself, shared.
class gsFontDet {
public:
    gsFontDet(const gsTTProps& properties, int used, std::shared_ptr<const gdFont> font)
        : the_properties(properties), the_used(used), the_font(std::move(font)) {}

    const gsTTProps& properties() const { return the_properties; }
    int used() const { return the_used; }
    void used(int stamp) { the_used = stamp; }
    const std::shared_ptr<const gdFont>& hfont() const { return the_font; }
    void hfont(std::shared_ptr<const gdFont> font) { the_font = std::move(font); }

private:
    gsTTProps the_properties;
    int the_used;
    std::shared_ptr<const gdFont> the_font;
};
