#pragma once

#include <qvs/base/array.h>
#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/element/graphical_element.h>
#include <qvs/platform/container/set.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/platform/utility/string.h>

#include <initializer_list>
#include <string>
#include <unordered_map>

class giXform3;

/// What a uniform holds: 1 to 3 floating values, 1 to 3 integers, or a 4 by 4 matrix.
enum qvSLPUniformIntDataType : int {
    qvSLP_UNIFORM_DOUBLE_DATA,
    qvSLP_UNIFORM_INT_DATA,
    qvSLP_UNIFORM_MATRIX_DATA
};

/// Select a constructor of `qvSLPUniform`.
enum qvSLPUniformDouble : int { qvSLP_UNIFORM_DOUBLE };
enum qvSLPUniformInt : int { qvSLP_UNIFORM_INT };
enum qvSLPUniformMatrix : int { qvSLP_UNIFORM_MATRIX };

/// A named value for a uniform variable of a shader program.
class qvSLPUniform : public qvBase {
public:
    QV_COUNT_INSTANCES(qvSLPUniform);

    qvSLPUniform(const utString& name, qvSLPUniformDouble, double x) : qvSLPUniform(name, {x}) {}
    qvSLPUniform(const utString& name, qvSLPUniformDouble, double x, double y)
        : qvSLPUniform(name, {x, y}) {}
    qvSLPUniform(const utString& name, qvSLPUniformDouble, double x, double y, double z)
        : qvSLPUniform(name, {x, y, z}) {}
    qvSLPUniform(const utString& name, qvSLPUniformInt, int x) : qvSLPUniform(name, {x}) {}
    qvSLPUniform(const utString& name, qvSLPUniformInt, int x, int y)
        : qvSLPUniform(name, {x, y}) {}
    qvSLPUniform(const utString& name, qvSLPUniformInt, int x, int y, int z)
        : qvSLPUniform(name, {x, y, z}) {}
    /// The transform's matrix row by row: entry (i, j) is value 4i + j.
    qvSLPUniform(const utString& name, qvSLPUniformMatrix, const giXform3& xform);
    qvSLPUniform(utCopy, const qvSLPUniform& other) : qvSLPUniform(other) {}

    qvSLPUniform& become(utCopy, const qvSLPUniform& other);

    /// As the shader program names the variable.
    const utString& name() const { return the_name; }
    qvSLPUniformIntDataType data_type() const { return the_data_type; }
    /// The values of a floating or a matrix uniform.
    const qvArray<double>& doubles() const { return the_doubles; }
    /// The values of an integer uniform.
    const qvArray<int>& ints() const { return the_ints; }
    /// The number of values that the data type uses.
    int size() const;

    /// Same name, same type and the same values, compared exactly.
    int equal(const qvSLPUniform& other) const;
    bool operator==(const qvSLPUniform& other) const { return equal(other); }

private:
    qvSLPUniform(const utString& name, qvSLPUniformIntDataType type)
        : the_name(name), the_data_type(type) {}
    qvSLPUniform(const utString& name, std::initializer_list<double> values);
    qvSLPUniform(const utString& name, std::initializer_list<int> values);

    utString the_name;
    qvSLPUniformIntDataType the_data_type;
    qvArray<double> the_doubles;
    qvArray<int> the_ints;
};

/// The locations of the uniforms of one linked program, by name; -1 for a name it lacks.
using qvSLPUniformLocations = std::unordered_map<std::string, int>;

/// Uniform values in the order in which they are set, so that of two with one name the later one
/// wins. Several sets may share a uniform.
class qvSLPUniforms : public qvBase {
public:
    /// Also when the set already has a uniform of that name.
    void add(const qvCHandle<qvSLPUniform>& uniform) { the_uniforms.append(uniform); }
    const qvArray<qvCHandle<qvSLPUniform>>& uniforms() const { return the_uniforms; }

    /// Sets every uniform, in order, in a linked GL program that is current, and adds the names
    /// that the program lacks to `missing`. Floating values go in single precision with no GL
    /// check; 0 when an integer or matrix uniform leaves a GL error, which ends the setting.
    /// With `locations`, the locations are looked up there and what GL is asked is kept: the
    /// caller clears it when the program is linked again.
    int install(unsigned int program, utStringcoSet& missing,
                qvSLPUniformLocations* locations = nullptr) const;

private:
    qvArray<qvCHandle<qvSLPUniform>> the_uniforms;
};

/// The shader program, and the uniform values, with which the triangle blocks and point clouds that
/// follow are drawn. Program -1, the default, is the fixed pipeline.
class qvSLP : public qvAttributeOf<qvSLP, qvSHADER_LANGUAGE_PROGRAM, qvSHADING_ATTRIBUTE> {
public:
    /// Holds a reference to the uniforms, which may be null.
    qvSLP(int program_id, qvSLPUniforms* uniforms)
        : the_program_id(program_id), the_uniforms(uniforms) {}
    /// Shares the other's uniforms.
    qvSLP(utCopy, const qvSLP& other) : qvSLP(other) {}
    static qvGraphicalAttribute* static_default_value();

    qvSLP& become(utCopy, const qvSLP& other) { return *this = other; }

    int program_id() const { return the_program_id; }
    qvSLPUniforms* uniforms() const { return the_uniforms.get(); }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    /// Compares the uniform sets as objects, never their values.
    int are_equal(const qvGraphicalAttribute& other) const override;

    int the_program_id;
    qvHandle<qvSLPUniforms> the_uniforms;
};
