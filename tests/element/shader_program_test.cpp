/*
 * Checks the values that a uniform stores and how a shader program attribute shares its set of
 * uniforms. A uniform keeps its numbers in one of two arrays, chosen by its type, and is compared
 * by value. A qvSLP points to a reference-counted set, and two attributes are equal when they have
 * the same program number and point to the same set.
 */
#include <qvs/base/handle.h>
#include <qvs/element/shader_program.h>
#include <qvs/platform/geometry/xform.h>

#include "support/printed.h"

#include <gmock/gmock.h>

#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Copies the array in order into a vector, which the matchers can compare and print as a whole.
template <class Value>
std::vector<Value> values_of(const qvArray<Value>& array) {
    std::vector<Value> values;
    for (const Value value : array)
        values.push_back(value);
    return values;
}

TEST(SLPUniform, KeepsItsValuesInTheArrayOfItsType) {
    const qvSLPUniform doubles("qvUniHilightColour", qvSLP_UNIFORM_DOUBLE, 0.25, 0.5, 1.0);
    EXPECT_EQ(doubles.data_type(), qvSLP_UNIFORM_DOUBLE_DATA);
    EXPECT_EQ(doubles.size(), 3);
    EXPECT_THAT(values_of(doubles.doubles()), ElementsAre(0.25, 0.5, 1.0));
    EXPECT_THAT(values_of(doubles.ints()), IsEmpty());

    const qvSLPUniform ints("qvUniNumLights", qvSLP_UNIFORM_INT, 4, -5);
    EXPECT_EQ(ints.data_type(), qvSLP_UNIFORM_INT_DATA);
    EXPECT_EQ(ints.size(), 2);
    EXPECT_THAT(values_of(ints.ints()), ElementsAre(4, -5));
    EXPECT_THAT(values_of(ints.doubles()), IsEmpty());
}

TEST(SLPUniform, OfATransformHoldsItsMatrixRowByRow) {
    const qvSLPUniform identity("m", qvSLP_UNIFORM_MATRIX, giXform3(giXformIdentity));
    EXPECT_EQ(identity.data_type(), qvSLP_UNIFORM_MATRIX_DATA);
    EXPECT_THAT(values_of(identity.doubles()),
                ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));

    // The translation stands in the last column, so at the end of the first three rows.
    const qvSLPUniform moved("m", qvSLP_UNIFORM_MATRIX, giXform3(giXformTranslate, 7, 8, 9));
    EXPECT_THAT(values_of(moved.doubles()),
                ElementsAre(1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1));
}

TEST(SLPUniform, EqualsOneOfTheSameNameTypeAndValues) {
    const qvSLPUniform one("u", qvSLP_UNIFORM_INT, 1);
    EXPECT_EQ(one, qvSLPUniform("u", qvSLP_UNIFORM_INT, 1));
    // Each of these differs from the first in one respect: the name, the value, the number of
    // values, and the type. The last holds 1 as well, but as a double.
    for (const qvSLPUniform& other :
         {qvSLPUniform("v", qvSLP_UNIFORM_INT, 1), qvSLPUniform("u", qvSLP_UNIFORM_INT, 2),
          qvSLPUniform("u", qvSLP_UNIFORM_INT, 1, 1), qvSLPUniform("u", qvSLP_UNIFORM_DOUBLE, 1.0)})
        EXPECT_NE(one, other) << other.name().view();
}

TEST(SLPUniform, BecomesAnotherOfAnyTypeAndStaysItselfWhenCopiedFromItself) {
    qvSLPUniform uniform("u", qvSLP_UNIFORM_INT, 1, 2, 3);
    const qvSLPUniform other("w", qvSLP_UNIFORM_DOUBLE, 0.5);
    uniform.become(utCOPY, other);
    EXPECT_EQ(uniform, other);
    EXPECT_THAT(values_of(uniform.ints()), IsEmpty());

    // Copying from itself must not drop the old values before they are read, or the uniform would
    // end up empty.
    uniform.become(utCOPY, uniform);
    EXPECT_EQ(uniform, other);
    EXPECT_EQ(qvSLPUniform(utCOPY, other), other);
}

TEST(SLP, EqualsOnlyAnAttributeWithTheSameProgramAndTheSameUniformSet) {
    // Each call builds a new set with the same contents, so two results differ in address alone.
    const auto uniform_set = [] {
        auto* uniforms = new qvSLPUniforms;
        uniforms->add(new qvSLPUniform("u", qvSLP_UNIFORM_INT, 1));
        return uniforms;
    };
    const qvSLP first(5000, uniform_set()), same_values(5000, uniform_set());
    EXPECT_FALSE(first.equal(same_values));

    const qvSLP shared(utCOPY, first);
    EXPECT_EQ(first.uniforms()->reference_count(), 2);
    // Both attributes point to one set, so a uniform added through either shows in both and they
    // stay equal.
    first.uniforms()->add(new qvSLPUniform("v", qvSLP_UNIFORM_INT, 2));
    EXPECT_TRUE(first.equal(shared));
    EXPECT_FALSE(first.equal(qvSLP(5001, first.uniforms())));
}

TEST(SLP, BecomingAnotherSharesItsUniformsAndReleasesItsOwn) {
    qvSLP program(7, new qvSLPUniforms);
    program.uniforms()->add(new qvSLPUniform("u", qvSLP_UNIFORM_INT, 1));
    const qvSLP other(8, new qvSLPUniforms);

    program.become(utCOPY, other);
    // The set of the other attribute is empty, so the one uniform alive was in the old set of this
    // program. A count of 0 shows that the old set was deleted and not just let go.
    EXPECT_EQ(qvSLPUniform::ic_count(), 0);
    EXPECT_EQ(program.program_id(), 8);
    EXPECT_EQ(program.uniforms(), other.uniforms());
    EXPECT_EQ(other.uniforms()->reference_count(), 2);

    // The count stays at 2, one for each attribute, so becoming itself neither gains nor loses a
    // reference.
    program.become(utCOPY, program);
    EXPECT_EQ(other.uniforms()->reference_count(), 2);
}

TEST(SLP, ByDefaultSelectsTheFixedPipelineAndPrintsOnlyItsProgram) {
    const qvHandle<qvGraphicalAttribute> standard(qvSLP::static_default_value());
    const auto& program = static_cast<const qvSLP&>(*standard);
    EXPECT_EQ(program.program_id(), -1);
    EXPECT_EQ(program.uniforms(), nullptr);
    EXPECT_EQ(program.att_type(), qvSHADING_ATTRIBUTE);
    EXPECT_EQ(printed(program), "qvSLP {\n  the_program_id = -1\n}\n");
    EXPECT_EQ(printed_tersely(program), printed(program));
}

} // namespace
