/*
 * Draws axes by passing the view on as both the drawable and the view, and prints their state and
 * colour to a stream.
 */
#include <qvs/shading/axes.h>

#include <qvs/render/view.h>

#include <ostream>

void qvAxes::draw(qvView* view) {
    draw(static_cast<qvDrawable*>(view), view);
}

void qvAxes::print(std::ostream& out) const {
    out << "qvAxes {\n" << (is_on ? "  state is on\n" : "  state is off\n") << "  colour is ";
    colour().print(out);
    out << "}\n";
}

std::ostream& operator<<(std::ostream& out, const qvAxes& axes) {
    axes.print(out);
    return out;
}
