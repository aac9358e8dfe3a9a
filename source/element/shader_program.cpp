/*
 * Carries the values for a shader program's uniforms and the attribute that selects a program with
 * its uniforms. A uniform keeps its values in one of two lists, integers or doubles, and its data
 * type tells which one counts; matrices share the list of doubles. Copying, sizing and comparing
 * all choose the list by that type.
 */
#include <qvs/element/shader_program.h>

#include <qvs/base/utils.h>
#include <qvs/platform/geometry/xform.h>

qvSLPUniform::qvSLPUniform(const utString& name, std::initializer_list<double> values)
    : qvSLPUniform(name, qvSLP_UNIFORM_DOUBLE_DATA) {
    for (const double value : values)
        the_doubles.append(value);
}

qvSLPUniform::qvSLPUniform(const utString& name, std::initializer_list<int> values)
    : qvSLPUniform(name, qvSLP_UNIFORM_INT_DATA) {
    for (const int value : values)
        the_ints.append(value);
}

qvSLPUniform::qvSLPUniform(const utString& name, qvSLPUniformMatrix, const giXform3& xform)
    : qvSLPUniform(name, qvSLP_UNIFORM_MATRIX_DATA) {
    // Values go in row by row, 16 in all: the entry at row 1, column 2 lands at index 6.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            the_doubles.append(xform(row, column));
    }
}

qvSLPUniform& qvSLPUniform::become(utCopy, const qvSLPUniform& other) {
    // Without this test, copying a uniform onto itself would clear the values before they were
    // read.
    if (this == &other)
        return *this;
    // Both lists are emptied, so a uniform that changes from integers to doubles keeps no old
    // integers.
    the_doubles.clear();
    the_ints.clear();
    the_name = other.the_name;
    the_data_type = other.the_data_type;
    if (the_data_type == qvSLP_UNIFORM_INT_DATA)
        the_ints.become(other.the_ints);
    else
        the_doubles.become(other.the_doubles);
    return *this;
}

int qvSLPUniform::size() const {
    switch (the_data_type) {
    case qvSLP_UNIFORM_DOUBLE_DATA:
    case qvSLP_UNIFORM_MATRIX_DATA:
        // Counts single values, so a uniform made from one transform gives 16, not 1.
        return the_doubles.size();
    case qvSLP_UNIFORM_INT_DATA:
        return the_ints.size();
    }
    return 0;
}

int qvSLPUniform::equal(const qvSLPUniform& other) const {
    // The type must agree too: a matrix and a plain list of the same 16 doubles are unequal.
    if (the_name != other.the_name || the_data_type != other.the_data_type)
        return 0;
    switch (the_data_type) {
    case qvSLP_UNIFORM_DOUBLE_DATA:
    case qvSLP_UNIFORM_MATRIX_DATA:
        return gsUtils::equal(the_doubles, other.the_doubles);
    case qvSLP_UNIFORM_INT_DATA:
        return gsUtils::equal(the_ints, other.the_ints);
    }
    // A type that the library does not know holds no values to compare.
    return 0;
}

qvGraphicalAttribute* qvSLP::static_default_value() {
    return new qvSLP(-1, nullptr);
}

void qvSLP::print(std::ostream& out) const {
    qvPrintFrame(out, "qvSLP").line("  the_program_id = ", the_program_id);
}

int qvSLP::are_equal(const qvGraphicalAttribute& other) const {
    const qvSLP& that = peer(other);
    // Uniforms are compared by identity, not by content: two separate lists with the same values
    // make the attributes unequal.
    return the_program_id == that.the_program_id && the_uniforms.get() == that.the_uniforms.get();
}
