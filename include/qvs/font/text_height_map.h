#pragma once

#include <iosfwd>
#include <memory>
#include <string>

class gdDeviceContext;
class qvRenderer;

/// Which device-font height gives a capital letter of a wanted height in pixels, for one face.
///
/// The map measures the character once for every font height from 1 to the maximum text height,
/// on the device context of the renderer's current window or on the one given, and then answers
/// by looking up a table. It is computed at the first question; changing the character or the
/// maximum afterwards does not compute it again.
class gsTextHeightMap {
public:
    gsTextHeightMap(const char* face, qvRenderer* renderer);
    /// The device context is a `gdDeviceContext`, not owned.
    gsTextHeightMap(const char* face, void* device_context);
    gsTextHeightMap(const gsTextHeightMap&) = delete;
    gsTextHeightMap& operator=(const gsTextHeightMap&) = delete;
    ~gsTextHeightMap();

    /// The largest font height whose character is no higher than `letter_height` pixels, or 0
    /// when even the smallest is higher. -1 below 1, and above the heights measured unless large
    /// heights are estimated, by the ratio of the largest measured.
    int letter_to_text_height(int letter_height);

    /// The character measured: 'H' at first.
    void character(char c) { the_character = c; }
    char character() const { return the_character; }
    /// The largest font height measured: 500 at first.
    void maximum_text_height(int height) { the_maximum_text_height = height; }
    int maximum_text_height() const { return the_maximum_text_height; }
    void estimate_large_heights(int on) { the_estimate_large_heights = on; }
    int estimate_large_heights() const { return the_estimate_large_heights; }

    /// The map, computed first when it is missing.
    void print(std::ostream& out);

protected:
    void calculate_mapping();

private:
    gdDeviceContext* device_context() const;

    std::string the_face_name;
    qvRenderer* the_renderer = nullptr;
    gdDeviceContext* the_device_context = nullptr;
    char the_character = 'H';
    int the_maximum_text_height = 500;
    int the_maximum_letter_height = 0;
    std::unique_ptr<int[]> the_mapping;
    int the_estimate_large_heights = 1;
    double the_estimate_ratio = 1.0;
};

std::ostream& operator<<(std::ostream& out, gsTextHeightMap& map);
