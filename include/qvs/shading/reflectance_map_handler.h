#pragma once

#include <qvs/shading/reflectance_map.h>

#include <iosfwd>
#include <vector>

/// The system's cache of reflectance maps, which it lends to whoever shades with the same lights.
///
/// A map is booked out from its `get` to its `return`; while it is, no other map takes its place.
/// When a list is full, a new map replaces the first one that is not booked out. The operations
/// that take an `int* error` write the code, or 0, there instead of reporting it.
class qvReflectanceMapHandler : public qvBase {
public:
    QV_COUNT_INSTANCES(qvReflectanceMapHandler);

    /// At most `max_diffuse` and `max_specular` maps, each of `size` by `size` cells (made odd).
    qvReflectanceMapHandler(int max_diffuse, int max_specular, int size);
    /// Error 2210 or 2220 when diffuse or specular maps are still booked out; they are left to
    /// their borrowers.
    ~qvReflectanceMapHandler() override;

    /// A map made from lights equal to these converted lights (not null), or a new one; null with
    /// error 2230 when every one of the maximum number of maps is booked out. The caller returns
    /// it.
    qvDiffReflectanceMap* get_diff_map(qvLightSet* lights, int* error = nullptr);
    /// The same for the lights and the attributes' specular concentration; error 2250.
    qvSpecReflectanceMap* get_spec_map(qvLightSet* lights, const qvReflectionAttributes& attributes,
                                       int* error = nullptr);
    /// Ends one booking of the map. Error 2240 or 2260 for a map that the handler does not hold,
    /// and 110 for one that is not booked out, which the handler keeps.
    void return_diff_map(qvDiffReflectanceMap* map, int* error = nullptr);
    void return_spec_map(qvSpecReflectanceMap* map, int* error = nullptr);

    /// Deletes every map that is not booked out.
    void clear();

    int max_diffuse() const { return the_diffuse.maximum; }
    int max_specular() const { return the_specular.maximum; }
    int size() const { return the_size; }
    int num_diff_maps() const { return static_cast<int>(the_diffuse.maps.size()); }
    int num_spec_maps() const { return static_cast<int>(the_specular.maps.size()); }

    /// With a depth above 0 each map is dumped as well, at one level less.
    void print(std::ostream& out, int depth) const;

private:
    template <class Map>
    struct Shelf {
        std::vector<qvHandle<Map>> maps;
        int maximum;
    };

    template <class Map, class... Attributes>
    Map* lend(Shelf<Map>& shelf, int full, int* error, qvLightSet* lights,
              const Attributes&... attributes);
    template <class Map>
    static void take_back(Shelf<Map>& shelf, Map* map, int not_found, int* error);
    template <class Map>
    static void print_shelf(std::ostream& out, int depth, const char* kind,
                            const Shelf<Map>& shelf);

    Shelf<qvDiffReflectanceMap> the_diffuse;
    Shelf<qvSpecReflectanceMap> the_specular;
    int the_size;
};

inline std::ostream& operator<<(std::ostream& out, const qvReflectanceMapHandler& handler) {
    handler.print(out, 0);
    return out;
}
