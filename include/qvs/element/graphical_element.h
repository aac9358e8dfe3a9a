#pragma once

#include <qvs/base/base.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/print.h>
#include <qvs/element/element_type_id.h>
#include <qvs/platform/geometry/box.h>

#include <type_traits>

class giXform3;
class qvRenderer;

/// Anything that can stand in a structure: an attribute, a primitive or a control element.
class qvGraphicalElement : public qvBase {
public:
    UT_DECLARE_TYPE(qvGraphicalElement, qvBase);

    static constexpr const qvGraphicalElementTypeID& s_qv_type_id = qv_element_records.base;
    static const qvGraphicalElementTypeID& qv_static_type() { return s_qv_type_id; }
    virtual const qvGraphicalElementTypeID& qv_dynamic_type() const { return s_qv_type_id; }
    virtual utString class_name() const { return qv_dynamic_type().class_name(); }
    virtual utString type_name() const { return qv_dynamic_type().type_name(); }

    virtual qvGraphicalElementType type() const = 0;
    virtual qvGraphicalElementParentType isa() const = 0;
    int isa(qvGraphicalElementParentType parent_type) const { return isa() == parent_type; }

    /// Hands the element to the renderer's entry for its type.
    virtual void draw(qvRenderer*) const {}

    /// A new, equal element with a count of 0. Application elements and application primitives
    /// return themselves instead.
    virtual qvGraphicalElement* copy() const = 0;

    /// In the element's own coordinates; empty for one that takes no room.
    virtual giBox3 bounding_box() const { return {}; }
    virtual giBox3 bounding_box_with_xform(const giXform3& xform) const;

    virtual void print(std::ostream& out) const = 0;
};

/// An element that changes how the primitives after it are drawn.
class qvGraphicalAttribute : public qvGraphicalElement {
public:
    using qvGraphicalElement::isa;
    qvGraphicalElementParentType isa() const final { return qvATTRIBUTE; }

    /// The group, which decides when the renderer passes the attribute on to the driver.
    virtual qvGraphicalAttributeType att_type() const { return qvOTHER_ATTRIBUTE; }

    /// A new attribute of this type that holds the default, with a count of 0.
    virtual qvGraphicalAttribute* default_value() const = 0;

    int equal(const qvGraphicalAttribute& other) const {
        return type() == other.type() && are_equal(other);
    }

protected:
    /// Values that are not compared exactly are equal when they differ by less than this.
    static constexpr double tolerance = 1e-5;

private:
    /// Called only with an attribute of the same type.
    virtual int are_equal(const qvGraphicalAttribute& other) const = 0;
};

/// An element that draws something.
class qvGraphicalPrimitive : public qvGraphicalElement {
public:
    using qvGraphicalElement::isa;
    qvGraphicalElementParentType isa() const final { return qvPRIMITIVE; }

    virtual qvGraphicalPrimitiveType prim_type() const = 0;
};

/// Gives the class `Self` all that follows from its type code: its record, its names, its count of
/// live objects and its `copy`. `Base` is the element class that it extends.
template <class Self, qvGraphicalElementType Type, class Base>
class qvElementOf : public Base {
    static constexpr int counter = qv_counter_index(qv_element_names[Type].class_name);
    struct Uncounted {};

public:
    using Base::Base;

    static constexpr qvGraphicalElementType static_type = Type;
    static constexpr const qvGraphicalElementTypeID& s_qv_type_id =
        qv_element_records.by_code[Type];
    static const qvGraphicalElementTypeID& qv_static_type() { return s_qv_type_id; }
    const qvGraphicalElementTypeID& qv_dynamic_type() const override { return s_qv_type_id; }
    qvGraphicalElementType type() const override { return Type; }

    static int ic_count() requires(counter >= 0) { return qv_instance_counts[counter]; }
    static const char* ic_name() requires(counter >= 0) {
        return qv_element_names[Type].class_name;
    }

    /// An abstract class cannot copy its subclasses: they are shared unless they say otherwise.
    qvGraphicalElement* copy() const override {
        if constexpr (std::is_abstract_v<Self>)
            return const_cast<qvElementOf*>(this);
        else
            return new Self(static_cast<const Self&>(*this));
    }

private:
    [[no_unique_address]] std::conditional_t<(counter >= 0), qvInstanceCounter<counter>, Uncounted>
        the_instance_counter;
};

/// The base of an attribute class, which supplies a static `static_default_value()`.
template <class Self, qvGraphicalElementType Type, qvGraphicalAttributeType Group,
          class Base = qvGraphicalAttribute>
class qvAttributeOf : public qvElementOf<Self, Type, Base> {
public:
    using qvElementOf<Self, Type, Base>::qvElementOf;

    qvGraphicalAttributeType att_type() const override { return Group; }
    qvGraphicalAttribute* default_value() const override { return Self::static_default_value(); }

protected:
    /// The argument of `are_equal` as what it is.
    static const Self& peer(const qvGraphicalAttribute& other) {
        return static_cast<const Self&>(other);
    }
};

/// The base of a primitive class.
template <class Self, qvGraphicalElementType Type, qvGraphicalPrimitiveType Group,
          class Base = qvGraphicalPrimitive>
class qvPrimitiveOf : public qvElementOf<Self, Type, Base> {
public:
    using qvElementOf<Self, Type, Base>::qvElementOf;

    qvGraphicalPrimitiveType prim_type() const override { return Group; }
};

/// The base of a control element: one that marks, links or steers.
template <class Self, qvGraphicalElementType Type>
class qvControlElementOf : public qvElementOf<Self, Type, qvGraphicalElement> {
public:
    using qvGraphicalElement::isa;
    qvGraphicalElementParentType isa() const final { return qvOTHER_ELEMENT; }
};
