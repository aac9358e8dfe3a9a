/*
 * Keeps a view background's settings together with class-wide defaults for its graduated flag and
 * two colours. initialise copies the defaults into an object, so later changes to them do not
 * reach objects already set up. The defaults live in one function-local static: setters reach it
 * through changed_defaults, which arranges for the values to be reset at library close, while
 * getters read it directly.
 */
#include <qvs/shading/complex_background.h>

#include <qvs/base/close_functions.h>
#include <qvs/base/print.h>

#include <ostream>

namespace {

/// The class defaults, put back when the library closes.
struct Defaults {
    int graduated = 0;
    gsColour top{0.0, 0.0, 0.0};
    gsColour bottom{0.2, 0.4, 0.8};
    bool close_registered = false;
};

Defaults& defaults() {
    static Defaults values;
    return values;
}

// Assigning a fresh Defaults also clears close_registered, so the next change after a close
// registers the reset again.
void reset_defaults() {
    defaults() = Defaults();
}

// Setters must go through here rather than defaults(), or their change could outlive a close. The
// flag keeps repeated changes from registering the reset more than once between closes.
Defaults& changed_defaults() {
    Defaults& values = defaults();
    if (!values.close_registered) {
        qv_add_close_function(reset_defaults);
        values.close_registered = true;
    }
    return values;
}

} // namespace

// Leaves the callback and its data as they are.
void qvComplexBackground::initialise() {
    the_graduated = default_graduated_background();
    the_top_colour = default_top_colour();
    the_bottom_colour = default_bottom_colour();
    the_background_image = nullptr;
    the_logo_image = nullptr;
    the_image_fit = qvBackImageFit(0);
    the_image_alignment = qvImageAlignment(0);
    the_logo_alignment = qvImageAlignment(0);
}

qvComplexBackground& qvComplexBackground::become(utCopy, const qvComplexBackground& other) {
    the_graduated = other.the_graduated;
    the_top_colour = other.the_top_colour;
    the_bottom_colour = other.the_bottom_colour;
    copy_callback(other);
    the_background_image = other.the_background_image;
    the_image_fit = other.the_image_fit;
    the_image_alignment = other.the_image_alignment;
    the_logo_image = other.the_logo_image;
    the_logo_alignment = other.the_logo_alignment;
    return *this;
}

void qvComplexBackground::register_callback(Callback callback, void* data) {
    the_callback = callback;
    the_callback_data = data;
}

// Does nothing when no callback is registered; the data pointer is handed over as it was given.
void qvComplexBackground::execute_callback(qvView* view) const {
    if (the_callback)
        the_callback(view, the_callback_data);
}

void qvComplexBackground::copy_callback(const qvComplexBackground& other) {
    the_callback = other.the_callback;
    the_callback_data = other.the_callback_data;
}

int qvComplexBackground::default_graduated_background() {
    return defaults().graduated;
}

void qvComplexBackground::default_graduated_background(int on) {
    changed_defaults().graduated = on;
}

// The reference is to the shared static, so a caller that keeps it sees later changes and the
// reset at close.
const gsColour& qvComplexBackground::default_top_colour() {
    return defaults().top;
}

void qvComplexBackground::default_top_colour(const gsColour& colour) {
    changed_defaults().top = colour;
}

const gsColour& qvComplexBackground::default_bottom_colour() {
    return defaults().bottom;
}

void qvComplexBackground::default_bottom_colour(const gsColour& colour) {
    changed_defaults().bottom = colour;
}

void qvComplexBackground::print(std::ostream& out, int) const {
    qvPrintFrame frame(out, "qvComplexBackground");
    frame.line("graduated background flag ", the_graduated);
    // A colour prints as a frame of its own lines.
    out << "top colour " << the_top_colour << "bottom colour " << the_bottom_colour;
    frame.line("default graduated background flag ", default_graduated_background());
    out << "default top colour " << default_top_colour() << "default bottom colour "
        << default_bottom_colour();
}

std::ostream& operator<<(std::ostream& out, const qvComplexBackground& background) {
    background.print(out, 1);
    return out;
}
