#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/element/graphical_element.h>
#include <qvs/platform/geometry/xform.h>

/// A modelling transform for the elements that follow in its structure, and how it combines with
/// the one in force. The default replaces that with the identity.
class qvLocalTransform
    : public qvAttributeOf<qvLocalTransform, qvLOCAL_TRANSFORM, qvTRANSFORM_ATTRIBUTE>,
      public giXform3 {
public:
    qvLocalTransform(const giXform3& xform, qvXformType type)
        : giXform3(xform), the_xform_type(type) {}
    /// Starts as the identity.
    explicit qvLocalTransform(qvXformType type) : the_xform_type(type) {}
    /// A pre-concatenated translation by a vector in view coordinates.
    qvLocalTransform(qvLocalTransformViewSpace, const giVector3& offset)
        : giXform3(giXformTranslate, offset), the_xform_type(qvXFORM_PRE_CONCATENATE),
          the_coordinate_system(qvLOCAL_TRANSFORM_COORD_SYS_VIEW) {}
    static qvGraphicalAttribute* static_default_value();

    qvLocalTransform& become(qvLocalTransformViewSpace tag, const giVector3& offset) {
        return *this = qvLocalTransform(tag, offset);
    }
    /// Replaces the matrix alone, from the arguments of any constructor of `giXform3`.
    template <class... Arguments>
    giXform3&
    become(Arguments&&... arguments) requires std::is_constructible_v<giXform3, Arguments...> {
        return giXform3::become(arguments...);
    }

    qvXformType xform_type() const { return the_xform_type; }
    qvLocalTransformCoordSys coordinate_system() const { return the_coordinate_system; }
    /// The translation of a transform in view coordinates; zero for any other.
    giVector3 view_space_transform() const;

    /// Here `reference` counts a holder, and `qreference` is the transform's reference point.
    using qvBase::reference;
    giPoint3 qreference() const { return giXform3::reference(); }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

protected:
    /// For a derived class: the identity in world coordinates, whatever the int says, since the
    /// matrix always starts as the identity.
    qvLocalTransform(int, qvXformType type) : the_xform_type(type) {}

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvXformType the_xform_type;
    qvLocalTransformCoordSys the_coordinate_system = qvLOCAL_TRANSFORM_COORD_SYS_WORLD;
};
