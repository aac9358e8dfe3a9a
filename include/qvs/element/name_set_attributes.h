#pragma once

#include <qvs/base/name_set.h>
#include <qvs/element/graphical_element.h>

/// The base of an attribute that changes the current name set, by which the renderer's filters
/// highlight, hide and pick primitives.
template <class Self, qvGraphicalElementType Type>
class qvNameSetAttributeOf : public qvAttributeOf<Self, Type, qvNAME_SET_ATTRIBUTE> {
public:
    explicit qvNameSetAttributeOf(const qvNameSet& names) : the_names(names) {}
    explicit qvNameSetAttributeOf(unsigned short name) : the_names(name) {}
    qvNameSetAttributeOf(const unsigned short* names, int count) : the_names(names, count) {}

    const qvNameSet& name_set() const { return the_names; }
    qvNameSet& name_set() { return the_names; }

protected:
    void print_names(std::ostream& out, std::string_view label) const {
        const qvPrintFrame frame(out, this->class_name().view(), *this);
        if (qvSprint_verbose())
            out << label;
        the_names.print(out);
    }

private:
    int are_equal(const qvGraphicalAttribute& other) const override {
        return the_names.equal(this->peer(other).the_names);
    }

    qvNameSet the_names;
};

/// Adds names to the current name set. The default adds none.
class qvAddToNameSet : public qvNameSetAttributeOf<qvAddToNameSet, qvADD_TO_NAME_SET> {
public:
    using qvNameSetAttributeOf::qvNameSetAttributeOf;
    qvAddToNameSet() : qvAddToNameSet(qvNameSet()) {}
    static qvGraphicalAttribute* static_default_value();

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// Takes names out of the current name set. The default takes out the name 0.
class qvRemoveFromNameSet
    : public qvNameSetAttributeOf<qvRemoveFromNameSet, qvREMOVE_FROM_NAME_SET> {
public:
    using qvNameSetAttributeOf::qvNameSetAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};
