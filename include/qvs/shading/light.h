#pragma once

#include <qvs/base/colour.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/print.h>
#include <qvs/base/shading_enums.h>
#include <qvs/platform/geometry/point.h>

/// A light source. Lights are held in a `qvLightSet` and switched on by a `qvLightState`.
/// A direction is always the one in which the light travels.
class qvLight : public qvBase {
public:
    qvLightType type() const { return the_type; }

    const gsColour& colour() const { return the_colour; }
    void colour(const gsColour& colour) { the_colour = colour; }
    /// Whether the colour is a grey, of any brightness.
    int white_light(double tolerance) const { return the_colour.white(tolerance); }

    /// On at first. It takes no part in `equal`.
    int cast_shadows() const { return the_cast_shadows; }
    void cast_shadows(int on) { the_cast_shadows = on; }

    /// A new light of the same kind, with a count of 0.
    virtual qvLight* copy() const = 0;
    /// Whether the two are of one kind and agree within 1e-5.
    int equal(const qvLight& other) const { return type() == other.type() && are_equal(other); }
    virtual void print(std::ostream& out) const = 0;

protected:
    static constexpr double tolerance = 1e-5;
    static constexpr gsColour white{1.0, 1.0, 1.0};

    explicit qvLight(qvLightType type, const gsColour& colour = white)
        : the_type(type), the_colour(colour) {}

    /// Called only with a light of the same kind. This one compares the colours.
    virtual int are_equal(const qvLight& other) const;

private:
    qvLightType the_type;
    gsColour the_colour;
    int the_cast_shadows = 1;
};

/// Lights every surface evenly.
class qvAmbientLight : public qvLight {
public:
    QV_COUNT_INSTANCES(qvAmbientLight);

    explicit qvAmbientLight(const gsColour& colour) : qvLight(qvAMBIENT_LIGHT, colour) {}

    qvLight* copy() const override { return new qvAmbientLight(*this); }
    void print(std::ostream& out) const override;
};

/// Shines every way from a point in the world.
class qvPointLight : public qvLight {
public:
    QV_COUNT_INSTANCES(qvPointLight);

    qvPointLight(const gsColour& colour, const giPoint3& position)
        : qvLight(qvPOINT_LIGHT, colour), the_position(position) {}

    giPoint3 position() const { return the_position; }

    qvLight* copy() const override { return new qvPointLight(*this); }
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvLight& other) const override;

    giPoint3 the_position;
};

/// Shines from infinitely far, in a direction that is fixed in the world.
class qvDirectionalLight : public qvLight {
public:
    QV_COUNT_INSTANCES(qvDirectionalLight);

    qvDirectionalLight(const gsColour& colour, const giVector3& direction)
        : qvLight(qvDIRECTIONAL_LIGHT, colour), the_direction(direction.unit()) {}

    giVector3 direction() const { return the_direction; }

    qvLight* copy() const override { return new qvDirectionalLight(*this); }
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvLight& other) const override;

    giVector3 the_direction;
};

/// Shines in a cone from a point in the world.
class qvSpotLight : public qvLight {
public:
    QV_COUNT_INSTANCES(qvSpotLight);

    /// From the origin along z.
    explicit qvSpotLight(const gsColour& colour = white) : qvLight(qvSPOT_LIGHT, colour) {}
    qvSpotLight(const gsColour& colour, const giPoint3& position, const giVector3& direction,
                double spread_angle, double exponent)
        : qvLight(qvSPOT_LIGHT, colour), the_position(position), the_direction(direction.unit()),
          the_spread_angle(spread_angle), the_exponent(exponent) {}

    giPoint3 position() const { return the_position; }
    giVector3 direction() const { return the_direction; }
    /// In radians.
    double spread_angle() const { return the_spread_angle; }
    /// The higher it is, the faster the light falls off away from the axis.
    double exponent() const { return the_exponent; }

    qvLight* copy() const override { return new qvSpotLight(*this); }
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvLight& other) const override;

    giPoint3 the_position = giORIGIN;
    giVector3 the_direction{0, 0, 1};
    double the_spread_angle = giPI / 2;
    double the_exponent = 2;
};

/// A light that moves with the viewer.
class qvViewDependentLight : public qvLight {
public:
    /// As a driver last worked it out from its camera. It is zero before that, also in a copy.
    const giVector3& world_direction() const { return the_world_direction; }

protected:
    friend class qvDriver;

    using qvLight::qvLight;
    qvViewDependentLight(const qvViewDependentLight& other) : qvLight(other) {}

    void world_direction(const giVector3& direction) { the_world_direction = direction; }

private:
    giVector3 the_world_direction{0, 0, 0};
};

/// A directional light whose direction is given in view coordinates.
class qvObserverLight : public qvViewDependentLight {
public:
    QV_COUNT_INSTANCES(qvObserverLight);

    explicit qvObserverLight(const gsColour& colour = white, const giVector3& direction = {0, 0, 1})
        : qvViewDependentLight(qvOBSERVER_LIGHT, colour), the_direction(direction.unit()) {}
    explicit qvObserverLight(const giVector3& direction) : qvObserverLight(white, direction) {}

    giVector3 direction() const { return the_direction; }

    qvLight* copy() const override { return new qvObserverLight(*this); }
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvLight& other) const override;

    giVector3 the_direction;
};

/// The light of the sky above the viewer. Its own direction is only kept: it is not made unit,
/// compared or printed.
class qvSkyLight : public qvViewDependentLight {
public:
    QV_COUNT_INSTANCES(qvSkyLight);

    qvSkyLight(const giVector3& direction, const gsColour& colour)
        : qvViewDependentLight(qvSKY_LIGHT, colour), the_direction(direction) {}

    const giVector3& direction() const { return the_direction; }
    void direction(giVector3 direction) { the_direction = direction; }

    qvLight* copy() const override { return new qvSkyLight(*this); }
    void print(std::ostream& out) const override;

private:
    giVector3 the_direction;
};

/// The light of the viewer's surroundings.
class qvEnvLight : public qvViewDependentLight {
public:
    QV_COUNT_INSTANCES(qvEnvLight);

    explicit qvEnvLight(const gsColour& colour = white)
        : qvViewDependentLight(qvENV_LIGHT, colour) {}

    qvLight* copy() const override { return new qvEnvLight(*this); }
    void print(std::ostream& out) const override;
};
