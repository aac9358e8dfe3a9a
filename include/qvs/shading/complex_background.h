#pragma once

#include <qvs/base/colour.h>
#include <qvs/base/handle.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/texture/image.h>

#include <iosfwd>

class qvView;

/// How a background image is fitted to its view; the view's background drawing gives the values
/// their meaning.
enum qvBackImageFit : int {};
/// Where a background or logo image is placed in its view: 0 centre, then the corners from the
/// bottom left round to the bottom right.
enum qvImageAlignment : int {};

/// What a view shows behind its scene after each erase: a gradient from a top to a bottom
/// colour, a background image and a logo, or whatever a callback of the application draws.
/// It belongs to the view's shading context and is copied with it.
class qvComplexBackground {
public:
    using Callback = void (*)(qvView* view, void* data);

    /// The class defaults, no images and no callback.
    qvComplexBackground() { initialise(); }
    qvComplexBackground(utCopy, const qvComplexBackground& other) { become(utCOPY, other); }
    qvComplexBackground(const qvComplexBackground&) = delete;
    qvComplexBackground& operator=(const qvComplexBackground&) = delete;

    /// Back to the class defaults, without images; the callback stays.
    void initialise();
    /// Shares the other's images.
    qvComplexBackground& become(utCopy, const qvComplexBackground& other);

    void graduated_background(int on) { the_graduated = on; }
    int graduated_background() const { return the_graduated; }
    void top_colour(const gsColour& colour) { the_top_colour = colour; }
    const gsColour& top_colour() const { return the_top_colour; }
    void bottom_colour(const gsColour& colour) { the_bottom_colour = colour; }
    const gsColour& bottom_colour() const { return the_bottom_colour; }
    /// Held; null for none.
    void background_image(qvVellImage* image) { the_background_image = image; }
    qvVellImage* background_image() const { return the_background_image.get(); }
    void image_fit(qvBackImageFit fit) { the_image_fit = fit; }
    qvBackImageFit image_fit() const { return the_image_fit; }
    void image_alignment(qvImageAlignment alignment) { the_image_alignment = alignment; }
    qvImageAlignment image_alignment() const { return the_image_alignment; }
    /// Held; null for none.
    void logo_image(qvVellImage* image) { the_logo_image = image; }
    qvVellImage* logo_image() const { return the_logo_image.get(); }
    void logo_alignment(qvImageAlignment alignment) { the_logo_alignment = alignment; }
    qvImageAlignment logo_alignment() const { return the_logo_alignment; }

    /// \name The application's own background
    /// \{
    /// Null unregisters.
    void register_callback(Callback callback, void* data);
    int do_callback() const { return the_callback != nullptr; }
    /// Calls the callback, when one is registered, with the view and its data.
    void execute_callback(qvView* view) const;
    void copy_callback(const qvComplexBackground& other);
    /// \}

    /// \name Class defaults
    /// What new backgrounds and `initialise` start from; each library open starts from no
    /// gradient, black on top and (0.2, 0.4, 0.8) at the bottom.
    /// \{
    static int default_graduated_background();
    static void default_graduated_background(int on);
    static const gsColour& default_top_colour();
    static void default_top_colour(const gsColour& colour);
    static const gsColour& default_bottom_colour();
    static void default_bottom_colour(const gsColour& colour);
    /// \}

    void print(std::ostream& out, int depth) const;

private:
    int the_graduated = 0;
    gsColour the_top_colour;
    gsColour the_bottom_colour;
    qvHandle<qvVellImage> the_background_image;
    qvBackImageFit the_image_fit = qvBackImageFit(0);
    qvImageAlignment the_image_alignment = qvImageAlignment(0);
    qvHandle<qvVellImage> the_logo_image;
    qvImageAlignment the_logo_alignment = qvImageAlignment(0);
    Callback the_callback = nullptr;
    void* the_callback_data = nullptr;
};

std::ostream& operator<<(std::ostream& out, const qvComplexBackground& background);
