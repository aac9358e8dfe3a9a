#pragma once

#include <qvs/element/value_attribute.h>
#include <qvs/platform/utility/copy.h>

#include <span>
#include <vector>

/// Selects an entry of the renderer's table of light sets. The default is entry 0.
class qvLightSetIndex
    : public qvValueAttributeOf<qvLightSetIndex, qvLIGHTSET_INDEX, qvSHADING_ATTRIBUTE, int> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    int index() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// Switches lights of the current set on and off by their numbers. The default names none.
///
/// OpenGL leaves a light that neither list names as it was; software shading takes it to be off.
class qvLightState : public qvAttributeOf<qvLightState, qvLIGHT_STATE, qvSHADING_ATTRIBUTE> {
public:
    qvLightState(int light, int on);
    /// Light i is on where `flags[i]` is not 0, and off elsewhere.
    qvLightState(int count, const int* flags);
    /// Two lists of light numbers. A negative count reports error 490 and gives an empty list.
    qvLightState(int number_on, const int* on, int number_off, const int* off);
    qvLightState(utCopy, const qvLightState& other) : qvLightState(other) {}
    static qvGraphicalAttribute* static_default_value();

    qvLightState& become(utCopy, const qvLightState& other) { return *this = other; }

    /// Each moves a light to the end of its list, unless it is in that list already.
    void light_on(int light);
    void light_off(int light);

    std::span<const int> lights_on() const { return the_on; }
    std::span<const int> lights_off() const { return the_off; }
    int number_on() const { return static_cast<int>(the_on.size()); }
    int number_off() const { return static_cast<int>(the_off.size()); }
    /// Each copies its list into an array that has room for it.
    void number_on(int* lights) const;
    void number_off(int* lights) const;

    /// The light number at a place in the list: not a flag. Outside it, -1 and error 700 or 710.
    int light_is_on(int place) const;
    int light_is_off(int place) const;
    /// Whether the list names the light.
    int light_no_is_on(int light) const;
    int light_no_is_off(int light) const;

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    std::vector<int> the_on, the_off;
};
