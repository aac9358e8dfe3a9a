/*
 * Checks which equation values a qvDepthCueControl accepts, how many it keeps and which it prints.
 * Values go in through the constructor or equation(), come back through the reading form of
 * equation(), and are judged as a whole by valid_state(). Storing unsuitable values is therefore
 * possible, and validity has to be asked for separately.
 */
#include <qvs/shading/depth_cue_control.h>

#include "support/printed.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

const gsColour fog(0.5, 0.5, 0.5);

TEST(DepthCueControl, IsValidOnlyWithValuesThatSuitItsEquation) {
    struct Case {
        qvDepthCueControl control;
        int valid;
    };
    // The front-to-back form needs no values. A linear one needs its first value above its second,
    // so 0.8 and 0.2 pass, while 0.2 and 0.8, or the equal pair 0.5 and 0.5, fail.
    const Case cases[] = {
        {qvDepthCueControl(qvDEPTH_CUE_LINEAR_FRONT_BACK), 1},
        {qvDepthCueControl(qvDEPTH_CUE_LINEAR, fog, 0.8, 0.2), 1},
        {qvDepthCueControl(qvDEPTH_CUE_LINEAR, fog, 0.2, 0.8), 0},
        {qvDepthCueControl(qvDEPTH_CUE_LINEAR, fog, 0.5, 0.5), 0},
        {qvDepthCueControl(qvDEPTH_CUE_EXP, fog, 0.3), 1},
        {qvDepthCueControl(qvDEPTH_CUE_EXP2, fog, 2.0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control.valid_state(), c.valid) << printed(c.control);
}

TEST(DepthCueControl, TakesADensityThatIsNotPositiveAsOne) {
    // The density is replaced as it is stored, so reading it back gives 1 and the control counts
    // as valid.
    const qvDepthCueControl control(qvDEPTH_CUE_EXP, fog, -2.0);
    double density = 0;
    int count = 0;
    control.equation(3, &density, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(density, 1.0);
    EXPECT_EQ(control.valid_state(), 1);
}

TEST(DepthCueControl, KeepsAtMostTwoEquationValues) {
    qvDepthCueControl control(qvDEPTH_CUE_LINEAR_FRONT_BACK);
    const double values[] = {0.4, 0.3, 0.2, 0.1, 0.0};
    control.equation(qvDEPTH_CUE_EXP_TYPE, 5, values);
    // The -1 marks slots that equation() leaves unwritten: of the five values given, 0.4 and 0.3
    // are kept and the third slot stays as it was.
    double out[3] = {-1, -1, -1};
    int count = 0;
    control.equation(3, out, &count);
    EXPECT_EQ(count, 2);
    EXPECT_THAT(out, testing::ElementsAre(0.4, 0.3, -1));
    EXPECT_EQ(control.valid_state(), 0) << "an exponential needs one value";
}

TEST(DepthCueControl, IsInvalidWithAnUnknownCalculation) {
    qvDepthCueControl control(qvDEPTH_CUE_LINEAR, fog, 0.8, 0.2);
    // The linear values are valid by themselves, so the unknown calculation alone makes the
    // control invalid.
    control.calculation_control(static_cast<qvDepthCueCalculationControl>(2));
    EXPECT_EQ(control.valid_state(), 0);
}

TEST(DepthCueControl, PrintsTheValuesOfItsEquation) {
    const std::string linear =
        printed_tersely(qvDepthCueControl(qvDEPTH_CUE_LINEAR, fog, 0.8, 0.2));
    EXPECT_THAT(linear, HasSubstr("qvDepthCueControl {\n  type is qvDEPTH_CUE_LINEAR_TYPE\n"
                                  "  fog colour is gsColour {\n"));
    EXPECT_THAT(linear, HasSubstr("  calculation control type is qvDEPTH_CUE_AT_EACH_VERTEX\n"
                                  "  start fog is 0.8\n  end_fog is 0.2\n}\n"));
    const std::string front_back = printed(qvDepthCueControl(qvDEPTH_CUE_LINEAR_FRONT_BACK));
    // This text occurs in both the start and the end line of a linear equation, but not in the fog
    // colour line.
    EXPECT_THAT(front_back, Not(HasSubstr("fog is")));
    EXPECT_THAT(front_back, Not(HasSubstr("density")));
    EXPECT_THAT(printed(qvDepthCueControl(qvDEPTH_CUE_EXP2, fog, 2)),
                HasSubstr("  density is 2\n"));
}

} // namespace
