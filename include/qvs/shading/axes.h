#pragma once

#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/platform/geometry/xform.h>

#include <iosfwd>

class qvDrawable;
class qvView;

/// An indicator of the world axes, which a view draws over its scene after each network render
/// while the indicator is on. Kinds of indicator say how they draw, copy and colour themselves.
class qvAxes : public qvBase {
public:
    UT_DECLARE_TYPE(qvAxes, qvBase);

    qvAxes() = default;

    void on(int on) { is_on = on; }
    int on() const { return is_on; }

    /// Through the drawable, for the view, which must have a renderer.
    void draw(qvDrawable* drawable, qvView* view) { draw_axes(drawable, view, giXform3()); }
    /// Into the view itself, which must not be null.
    void draw(qvView* view);

    /// Draws through the drawable, placed by the transform, for the view.
    virtual void draw_axes(qvDrawable* drawable, qvView* view, const giXform3& transform) = 0;
    /// A new indicator like this one; the caller holds it.
    virtual qvAxes* copy() const = 0;
    virtual void set_colour(const gsColour& colour) = 0;
    virtual const gsColour& colour() const = 0;
    virtual void print(std::ostream& out) const;

protected:
    qvAxes(const qvAxes&) = default;
    /// Copies nothing: an indicator keeps its own state.
    qvAxes& operator=(const qvAxes&) { return *this; }

private:
    int is_on = 0;
};

std::ostream& operator<<(std::ostream& out, const qvAxes& axes);
