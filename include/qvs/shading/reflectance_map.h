#pragma once

#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/geometry/vector.h>
#include <qvs/shading/light_set.h>

#include <array>
#include <iosfwd>

class qvCamera;
class qvLightState;
class qvReflectionAttributes;

/// The lighting of a surface tabulated over its normal, so that lighting a pixel takes a look-up.
///
/// The lights are first turned into ambient and directional lights in view coordinates
/// (`convert_lights`). Cell (i, j) of a map of size n, with h = (n - 1) / 2, stands for the view
/// normal ((i - h) / h, (j - h) / h, z) with z >= 0 on the unit sphere. A map holds one grid for
/// grey lights and three, red, green and blue, once a coloured light has been seen.
class qvReflectanceMap : public qvBase {
public:
    QV_COUNT_INSTANCES(qvReflectanceMap);

    /// Tabulates the map anew for these converted lights, which it references while it holds them.
    void set(qvLightSet* lights);
    /// Whether the map was made from lights equal to these.
    int useable(const qvLightSet& lights) const;

    /// The bilinear look-up of a channel (0 red, 1 green, 2 blue; 0 alone for a one-channel map) at
    /// a unit normal in view coordinates. 0 for a normal shorter than 1e-5 and for a grid that
    /// does not exist. A normal off the grid reads its nearest edge.
    float value(const giVector3& normal, int channel) const;
    /// The normal of cell (i, j), and 1 when the cell lies on the unit disc; outside it z is 0 and
    /// the result 0.
    int make_normal(int i, int j, giVector3& n) const;
    /// The cell under a normal, by truncation; not checked against the grid.
    void convert_normal(const giVector3& normal, int* i, int* j) const;

    /// The lights that are on, as a new set of ambient and directional lights in view coordinates:
    /// point lights shine from their position toward the world origin, spot lights along their
    /// axis and observer lights keep their direction; sky and environment lights are left out. The
    /// caller owns the set, whose count is 0.
    static qvLightSet* convert_lights(const qvCamera& camera, const qvLightSet& lights,
                                      const qvLightState& state);

    /// Always odd.
    int size() const { return the_size; }
    int half() const { return the_half; }
    /// 1 or 3 once lights are installed, 0 before.
    int channels() const { return the_channels; }
    /// Null before the first `set`.
    const qvLightSet* converted_lights() const { return the_lights.get(); }

    /// At depth 1 and more every cell is listed, at depth 2 with its normal.
    virtual void print(std::ostream& out, int depth) const;

protected:
    /// A size that is not odd is made so by adding 1.
    explicit qvReflectanceMap(int size);

    /// Fills the grids in use from the converted lights.
    virtual void make_map() = 0;

    /// As `make_normal` on the disc. A cell just outside the rim, whose neighbour toward the
    /// centre lies on the disc, gets the rim's horizontal normal and 1, so that look-ups near the
    /// rim do not blend with empty cells; every other cell gets z = 0 and 0.
    int make_normal_special(int i, int j, giVector3& n) const;
    void set_converted_lights(qvLightSet* lights);
    /// Releases the converted lights.
    void unref() { the_lights = nullptr; }

    /// How much of a directional light travelling along `direction` a surface of this normal
    /// gives back; `exponent` is for the weight's own use.
    using Weight = double (*)(const giVector3& direction, const giVector3& normal, int exponent);
    /// Sets every used grid to the sum, over the directional lights, of their colour times the
    /// weight at the cell's normal from `make_normal_special`; 0 where that gives 0. A single grid
    /// takes the red of the lights, which are grey.
    void tabulate(Weight weight, int exponent);

private:
    float cell(int channel, int i, int j) const {
        return the_grids[channel][static_cast<std::size_t>(i) * the_size + j];
    }

    int the_size;
    int the_half;
    int the_channels = 0;
    /// Row i of a grid holds the cells (i, 0) to (i, n - 1).
    std::array<floatcoFixedArr, 3> the_grids;
    qvHandle<qvLightSet> the_lights;
};

/// The diffuse light that reaches a surface of each normal, with the sum of the ambient lights.
class qvDiffReflectanceMap : public qvReflectanceMap {
public:
    QV_COUNT_INSTANCES(qvDiffReflectanceMap);

    explicit qvDiffReflectanceMap(int size) : qvReflectanceMap(size) {}

    /// Channel k (0 red, 1 green, 2 blue) of the summed ambient lights.
    double ambient(int k) const { return the_ambient[k]; }

    void print(std::ostream& out, int depth) const override;

protected:
    void make_map() override;

private:
    std::array<double, 3> the_ambient{};
};

/// The highlights that a surface of each normal shows to a viewer along the view z axis, for one
/// specular concentration.
class qvSpecReflectanceMap : public qvReflectanceMap {
public:
    QV_COUNT_INSTANCES(qvSpecReflectanceMap);

    explicit qvSpecReflectanceMap(int size) : qvReflectanceMap(size) {}

    /// Tabulates the map for the converted lights and the attributes' specular concentration, of
    /// which the integer part is the exponent.
    void set(qvLightSet* lights, const qvReflectionAttributes& attributes);
    /// Whether the map was made from equal lights and a concentration within 1e-5.
    int useable(const qvLightSet& lights, const qvReflectionAttributes& attributes) const;
    double specular_concentration() const { return the_concentration; }

    void print(std::ostream& out, int depth) const override;

protected:
    void make_map() override;

private:
    double the_concentration = 0.0;
};
