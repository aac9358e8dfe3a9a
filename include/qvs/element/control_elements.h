#pragma once

/// \file
/// The elements that draw nothing themselves but mark, link and steer: labels, structure calls,
/// attribute locks, application data, new-plot marks and application elements.

#include <qvs/base/structure_enums.h>
#include <qvs/element/graphical_element.h>

#include <cstdint>
#include <utility>

class qvStructure;
class qvView;

/// A place in a structure that the cursor can be sent to by value.
class qvLabel : public qvControlElementOf<qvLabel, qvLABEL> {
public:
    explicit qvLabel(std::int32_t value) : the_value(value) {}

    std::int32_t value() const { return the_value; }

    void print(std::ostream& out) const override;

private:
    std::int32_t the_value;
};

/// A label that also carries a name. Searches match it by value, as any label.
class qvStringLabel : public qvLabel {
public:
    qvStringLabel(std::int32_t value, utString name) : qvLabel(value), the_name(std::move(name)) {}

    const utString& name() const { return the_name; }

    qvGraphicalElement* copy() const override { return new qvStringLabel(*this); }
    void print(std::ostream& out) const override;

private:
    utString the_name;
};

/// The bits of a structure call that tell the structure flattener how to treat the call.
enum qvStructureCallProperty : int {
    qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN,
    qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST,
};

/// Makes a structure part of the drawing of the one that holds the call. The call holds one
/// reference to the structure, so a network of structures is kept alive from its root.
class qvStructureCall : public qvControlElementOf<qvStructureCall, qvSTRUCTURE_CALL> {
public:
    /// The structure may be null; such a call leads nowhere.
    explicit qvStructureCall(qvStructure* structure);
    /// Calls the same structure, with the same property bits.
    qvStructureCall(const qvStructureCall& other);
    qvStructureCall& operator=(const qvStructureCall&) = delete;
    ~qvStructureCall() override;

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
    virtual qvStructure* structure() const { return the_structure; }

    /// 1 when the bit is set. A bit outside 0 to 31 is never set.
    int get_property(qvStructureCallProperty property) const;
    void set_property(qvStructureCallProperty property, int on);

private:
    qvStructure* the_structure;
    std::uint32_t the_properties = 0;
};

/// Locks an attribute type in the renderer, so that later elements of that type are ignored.
class qvLockAttribute : public qvControlElementOf<qvLockAttribute, qvLOCK_ATTRIBUTE> {
public:
    explicit qvLockAttribute(qvGraphicalElementType type) : the_type(type) {}

    qvGraphicalElementType locked_type() const { return the_type; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    qvGraphicalElementType the_type;
};

/// Lifts the renderer's lock on an attribute type.
class qvUnlockAttribute : public qvControlElementOf<qvUnlockAttribute, qvUNLOCK_ATTRIBUTE> {
public:
    explicit qvUnlockAttribute(qvGraphicalElementType type) : the_type(type) {}

    qvGraphicalElementType unlocked_type() const { return the_type; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    qvGraphicalElementType the_type;
};

/// An application's own tag, or its own bytes, carried through a structure. The datum is either an
/// integer or the address of a copy of the bytes that the element owns.
class qvApplicationData : public qvControlElementOf<qvApplicationData, qvAPPLICATION_DATA> {
public:
    qvApplicationData(qvApplicationOwner owner, int sub_owner, std::intptr_t datum)
        : the_owner(owner), the_sub_owner(sub_owner), the_datum(datum) {}
    /// Keeps a copy of `size` bytes from `data`; see `data(void*, int)`.
    qvApplicationData(qvApplicationOwner owner, int sub_owner, void* data, int size);
    /// Copies a blob into one of its own.
    qvApplicationData(const qvApplicationData& other);
    qvApplicationData& operator=(const qvApplicationData&) = delete;
    ~qvApplicationData() override;

    qvApplicationOwner owner() const { return the_owner; }
    int sub_owner() const { return the_sub_owner; }
    /// The datum: the integer, or the address of the held bytes.
    std::intptr_t int_data() const { return the_datum; }
    void* data() const { return reinterpret_cast<void*>(the_datum); }

    /// Drops the held bytes, if any, and holds an integer.
    void int_data(std::intptr_t datum);
    /// Holds a copy of `size` bytes from `data`, which may be the bytes held now. With no bytes to
    /// copy, or when no memory is left (error 1320), the datum and the size are 0.
    void data(void* data, int size);

    void print(std::ostream& out) const override;

private:
    void free_blob();

    qvApplicationOwner the_owner;
    int the_sub_owner;
    std::intptr_t the_datum;
    /// The size of the held bytes; 0 when the datum is an integer.
    int the_size = 0;
};

/// Tells a plot driver to start a new plot. Other drivers ignore it.
class qvNewPlot : public qvControlElementOf<qvNewPlot, qvNEW_PLOT> {
public:
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// A hook whose drawing an application supplies in a subclass. Copies of a structure share the
/// element itself, so it has to live on the heap.
class qvAppElement : public qvControlElementOf<qvAppElement, qvAPP_ELEMENT> {
public:
    UT_DECLARE_TYPE(qvAppElement, qvGraphicalElement);

    qvAppElement() = default;

    /// The element itself.
    qvGraphicalElement* copy() const override { return const_cast<qvAppElement*>(this); }
    void print(std::ostream& out) const override;

protected:
    friend class qvElementOf<qvAppElement, qvAPP_ELEMENT, qvGraphicalElement>;
    qvAppElement(const qvAppElement&) = default;
    qvAppElement& operator=(const qvAppElement&) { return *this; }
};

/// Clears the depth buffer of the view being drawn, so that what follows is drawn over everything
/// before it in that view. Other views of the same window keep their depths.
class qvClearZbufferAppElement : public qvAppElement {
public:
    qvClearZbufferAppElement() = default;

    /// A new element: unlike other application elements, this one is not shared.
    qvGraphicalElement* copy() const override { return new qvClearZbufferAppElement; }
    /// Clears over the viewport of `find_view`, or over the renderer's whole box without one.
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

protected:
    /// The view being drawn: the first listed view that is the renderer's camera at the index of
    /// its default camera index, else the renderer's first view whose viewport holds the device
    /// origin. Null when there is neither.
    qvView* find_view(qvRenderer* renderer) const;
};

/// A value that differs from the last 2^31 values it returned: 0, 1, 2, ... and after 2147483647
/// 0 again.
int qvunique_value();
