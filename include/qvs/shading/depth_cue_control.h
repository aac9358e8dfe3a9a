#pragma once

#include <qvs/base/colour.h>
#include <qvs/base/shading_enums.h>
#include <qvs/platform/utility/copy.h>

#include <iosfwd>

/// Tags that choose the equation of a new depth-cue control.
enum qvDepthCueLinearFrontBack : int { qvDEPTH_CUE_LINEAR_FRONT_BACK };
enum qvDepthCueLinear : int { qvDEPTH_CUE_LINEAR };
enum qvDepthCueExp : int { qvDEPTH_CUE_EXP };
enum qvDepthCueExp2 : int { qvDEPTH_CUE_EXP2 };

/// How colours fade towards a fog colour with depth: linearly between the camera's front and back
/// planes, linearly from a start to an end value (end below start), or exponentially, plain or
/// squared, with a density above 0.
class qvDepthCueControl {
public:
    /// Black fog.
    explicit qvDepthCueControl(qvDepthCueLinearFrontBack) {}
    qvDepthCueControl(qvDepthCueLinearFrontBack, const gsColour& fog) : the_fog_colour(fog) {}
    qvDepthCueControl(qvDepthCueLinear, const gsColour& fog, double start, double end);
    /// A density that is not above 0 becomes 1.
    qvDepthCueControl(qvDepthCueExp, const gsColour& fog, double density);
    /// A density that is not above 0 becomes 1.
    qvDepthCueControl(qvDepthCueExp2, const gsColour& fog, double density);
    qvDepthCueControl(utCopy, const qvDepthCueControl& other) : qvDepthCueControl(other) {}

    qvDepthCueControl& become(utCopy, const qvDepthCueControl& other) { return *this = other; }

    qvDepthCueType type() const { return the_type; }
    const gsColour& fog_colour() const { return the_fog_colour; }
    void fog_colour(const gsColour& fog) { the_fog_colour = fog; }
    qvDepthCueCalculationControl calculation_control() const { return the_calculation_control; }
    void calculation_control(qvDepthCueCalculationControl control) {
        the_calculation_control = control;
    }

    /// Sets the type and up to two of the values; the rest are dropped.
    void equation(qvDepthCueType type, int n, const double* values);
    /// Copies up to n values and tells how many the control holds.
    void equation(int n, double* out, int* count) const;

    /// Whether the values suit the type, and the calculation control is one of the two.
    int valid_state() const;

private:
    qvDepthCueControl(qvDepthCueType type, const gsColour& fog, int count, double first,
                      double second);

    qvDepthCueType the_type = qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE;
    gsColour the_fog_colour;
    int the_value_count = 0;
    double the_values[2] = {};
    qvDepthCueCalculationControl the_calculation_control = qvDEPTH_CUE_AT_EACH_VERTEX;

    friend std::ostream& operator<<(std::ostream& out, const qvDepthCueControl& control);
};
