/*
 * Describes a depth cue: an equation type, up to two numbers for it and a fog colour. The linear
 * form keeps start and end, the two exponential forms keep a density, and the count records how
 * many numbers are in use. The equation setter takes its type and numbers without matching them to
 * each other, so valid_state is the test of whether the combination is usable.
 */
#include <qvs/shading/depth_cue_control.h>

#include <qvs/base/print.h>

#include <algorithm>

namespace {

// Zero, negative and NaN densities become 1.0, since the comparison is false for NaN too.
double positive_density(double density) {
    return density > 0.0 ? density : 1.0;
}

} // namespace

qvDepthCueControl::qvDepthCueControl(qvDepthCueType type, const gsColour& fog, int count,
                                     double first, double second)
    : the_type(type), the_fog_colour(fog), the_value_count(count), the_values{first, second} {}

qvDepthCueControl::qvDepthCueControl(qvDepthCueLinear, const gsColour& fog, double start,
                                     double end)
    : qvDepthCueControl(qvDEPTH_CUE_LINEAR_TYPE, fog, 2, start, end) {}

qvDepthCueControl::qvDepthCueControl(qvDepthCueExp, const gsColour& fog, double density)
    : qvDepthCueControl(qvDEPTH_CUE_EXP_TYPE, fog, 1, positive_density(density), 0.0) {}

qvDepthCueControl::qvDepthCueControl(qvDepthCueExp2, const gsColour& fog, double density)
    : qvDepthCueControl(qvDEPTH_CUE_EXP2_TYPE, fog, 1, positive_density(density), 0.0) {}

void qvDepthCueControl::equation(qvDepthCueType type, int n, const double* values) {
    the_type = type;
    // Numbers past the second are ignored: n = 5 stores two, and a negative n stores none.
    the_value_count = std::clamp(n, 0, 2);
    std::copy_n(values, the_value_count, the_values);
}

// Copies at most n numbers but reports the stored count, so a linear equation read with n = 1
// yields the start and a count of 2.
void qvDepthCueControl::equation(int n, double* out, int* count) const {
    std::copy_n(the_values, std::clamp(n, 0, the_value_count), out);
    *count = the_value_count;
}

int qvDepthCueControl::valid_state() const {
    if (the_calculation_control != qvDEPTH_CUE_AT_EACH_PIXEL &&
        the_calculation_control != qvDEPTH_CUE_AT_EACH_VERTEX)
        return 0;
    switch (the_type) {
    case qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE:
        return the_value_count == 0;
    case qvDEPTH_CUE_LINEAR_TYPE:
        // The end must lie strictly below the start: start 1 and end 0 pass, equal values fail.
        return the_value_count == 2 && the_values[1] < the_values[0];
    case qvDEPTH_CUE_EXP_TYPE:
    case qvDEPTH_CUE_EXP2_TYPE:
        return the_value_count == 1 && the_values[0] > 0.0;
    default:
        return 0;
    }
}

std::ostream& operator<<(std::ostream& out, const qvDepthCueControl& control) {
    qvPrintFrame frame(out, "qvDepthCueControl");
    frame.line("  type is ", control.the_type);
    out << "  fog colour is ";
    control.the_fog_colour.print(out);
    frame.line("  calculation control type is ", control.the_calculation_control);
    switch (control.the_type) {
    case qvDEPTH_CUE_LINEAR_TYPE:
        frame.line("  start fog is ", control.the_values[0])
            .line("  end_fog is ", control.the_values[1]);
        break;
    case qvDEPTH_CUE_EXP_TYPE:
    case qvDEPTH_CUE_EXP2_TYPE:
        frame.line("  density is ", control.the_values[0]);
        break;
    default:
        break;
    }
    return out;
}
