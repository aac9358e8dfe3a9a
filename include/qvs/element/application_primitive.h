#pragma once

#include <qvs/element/graphical_element.h>

/// The base of primitives that an application defines: the subclass draws and bounds itself.
///
/// Structures share an application primitive instead of copying it (`copy` returns the object
/// itself), so it must be made with `new`.
class qvApplicationPrimitive : public qvPrimitiveOf<qvApplicationPrimitive, qvAPPLICATION_PRIMITIVE,
                                                    qvAPPLICATION_PRIMITIVE_TYPE> {
public:
    UT_DECLARE_TYPE(qvApplicationPrimitive, qvGraphicalPrimitive);

    void draw(qvRenderer* renderer) const override = 0;
    giBox3 bounding_box() const override = 0;
    void print(std::ostream& out) const override;

protected:
    qvApplicationPrimitive() = default;
};

/// An application primitive that calls two functions of the application, with a pointer of its
/// own that the element neither owns nor reads.
class qvAppCallbackPrimitive : public qvApplicationPrimitive {
public:
    UT_DECLARE_TYPE(qvAppCallbackPrimitive, qvApplicationPrimitive);

    using DrawFunction = void (*)(qvRenderer* renderer, const qvAppCallbackPrimitive* primitive);
    using BoxFunction = giBox3 (*)(const qvAppCallbackPrimitive* primitive);

    /// A null function draws nothing, or gives an empty box.
    qvAppCallbackPrimitive(DrawFunction draw, BoxFunction box, void* user_data)
        : the_draw(draw), the_box(box), the_user_data(user_data) {}

    void* get_user_data() const { return the_user_data; }

    /// The draw function may draw at once through the renderer.
    void draw(qvRenderer* renderer) const override;
    giBox3 bounding_box() const override;
    void print(std::ostream& out) const override;

private:
    DrawFunction the_draw;
    BoxFunction the_box;
    void* the_user_data;
};
