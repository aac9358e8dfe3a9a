/*
 * Lets an application supply drawing and bounds through callbacks, which receive the primitive
 * itself; a null callback draws nothing or gives a default box.
 */
#include <qvs/element/application_primitive.h>

void qvApplicationPrimitive::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvApplicationPrimitive", *this, " { ");
}

void qvAppCallbackPrimitive::draw(qvRenderer* renderer) const {
    if (the_draw)
        the_draw(renderer, this);
}

giBox3 qvAppCallbackPrimitive::bounding_box() const {
    return the_box ? the_box(this) : giBox3();
}

void qvAppCallbackPrimitive::print(std::ostream& out) const {
    // Named so that it lasts to the end of the function and the base class output falls within it.
    qvPrintFrame frame(out, "qvAppCallbackPrimitive");
    qvApplicationPrimitive::print(out);
    frame.line("Bounding Box = ", bounding_box())
        .line("Draw Callback Func: ", reinterpret_cast<const void*>(the_draw))
        .line("BBox Callback Func: ", reinterpret_cast<const void*>(the_box))
        .line("User Data: ", static_cast<const void*>(the_user_data));
}
