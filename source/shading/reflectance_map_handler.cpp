/*
 * Lends reflectance maps and keeps them for reuse, so that borrowers with equal lights and
 * material share one. The reference count doubles as the booking record: `lend` adds a reference
 * for the borrower and `take_back` removes it. A returned map stays on its shelf until `clear`
 * drops it or a full shelf needs its place.
 */
#include <qvs/shading/reflectance_map_handler.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>

#include <algorithm>

namespace {

/// The shelf holds one reference; each booking adds another.
template <class Map>
bool booked_out(const qvHandle<Map>& map) {
    // A count of 1 is the shelf alone; a map lent to two borrowers stands at 3.
    return map->reference_count() != 1;
}

} // namespace

qvReflectanceMapHandler::qvReflectanceMapHandler(int max_diffuse, int max_specular, int size)
    : the_diffuse{{}, max_diffuse}, the_specular{{}, max_specular}, the_size(size) {}

// Whatever `clear` leaves is still booked and is reported. The shelf then drops only its own
// reference, so the borrowers' maps live on.
qvReflectanceMapHandler::~qvReflectanceMapHandler() {
    clear();
    if (!the_diffuse.maps.empty())
        qvSerr(qvERR_DIFFUSE_MAPS_STILL_BOOKED);
    if (!the_specular.maps.empty())
        qvSerr(qvERR_SPECULAR_MAPS_STILL_BOOKED);
}

template <class Map, class... Attributes>
Map* qvReflectanceMapHandler::lend(Shelf<Map>& shelf, int full, int* error, qvLightSet* lights,
                                   const Attributes&... attributes) {
    if (error)
        *error = 0;
    qvHandle<Map>* unbooked = nullptr;
    for (qvHandle<Map>& map : shelf.maps) {
        // Booked maps are offered as well, since a match can be shared.
        if (map->useable(*lights, attributes...)) {
            map->reference();
            return map.get();
        }
        // Remembers the first free map but goes on looking, as a later one may match.
        if (!unbooked && !booked_out(map))
            unbooked = &map;
    }
    // A free map is given up only when the shelf is full; until then it stays in case its lights
    // come back.
    const bool is_full = static_cast<int>(shelf.maps.size()) >= shelf.maximum;
    if (is_full && !unbooked) {
        qv_report_error(full, error);
        return nullptr;
    }
    auto* made = new Map(the_size);
    made->set(lights, attributes...);
    // The assignment releases the old map, whose last reference this was. The pointer into the
    // shelf is still good, since nothing has been added since the search.
    if (is_full)
        *unbooked = made;
    else
        shelf.maps.emplace_back(made);
    // The borrower's reference, on top of the shelf's, marks the new map as booked.
    made->reference();
    return made;
}

template <class Map>
void qvReflectanceMapHandler::take_back(Shelf<Map>& shelf, Map* map, int not_found, int* error) {
    if (error)
        *error = 0;
    // Looks for the address only, so a pointer that is not on the shelf is never followed.
    const auto held =
        std::find_if(shelf.maps.begin(), shelf.maps.end(),
                     [map](const qvHandle<Map>& entry) { return entry.get() == map; });
    if (held == shelf.maps.end())
        qv_report_error(not_found, error);
    else if (!booked_out(*held))
        // Releasing the shelf's own reference would leave it holding a deleted map.
        qv_report_error(qvERR_REFERENCE_COUNT_NEGATIVE, error);
    else
        map->unreference();
}

qvDiffReflectanceMap* qvReflectanceMapHandler::get_diff_map(qvLightSet* lights, int* error) {
    return lend(the_diffuse, qvERR_DIFFUSE_MAPS_FULL, error, lights);
}

qvSpecReflectanceMap*
qvReflectanceMapHandler::get_spec_map(qvLightSet* lights, const qvReflectionAttributes& attributes,
                                      int* error) {
    return lend(the_specular, qvERR_SPECULAR_MAPS_FULL, error, lights, attributes);
}

void qvReflectanceMapHandler::return_diff_map(qvDiffReflectanceMap* map, int* error) {
    take_back(the_diffuse, map, qvERR_DIFFUSE_MAP_NOT_FOUND, error);
}

void qvReflectanceMapHandler::return_spec_map(qvSpecReflectanceMap* map, int* error) {
    take_back(the_specular, map, qvERR_SPECULAR_MAP_NOT_FOUND, error);
}

// Drops the maps that only the shelf holds; booked ones stay so that they can still be returned.
void qvReflectanceMapHandler::clear() {
    std::erase_if(the_diffuse.maps, [](const auto& map) { return !booked_out(map); });
    std::erase_if(the_specular.maps, [](const auto& map) { return !booked_out(map); });
}

template <class Map>
void qvReflectanceMapHandler::print_shelf(std::ostream& out, int depth, const char* kind,
                                          const Shelf<Map>& shelf) {
    out << "  total of " << shelf.maps.size() << "  " << kind << " reflectance maps\n";
    int index = 0;
    for (const qvHandle<Map>& map : shelf.maps) {
        out << "Map " << index++ << (booked_out(map) ? " booked out\n" : " not booked out\n");
        if (depth > 0)
            map->print(out, depth - 1);
    }
}

void qvReflectanceMapHandler::print(std::ostream& out, int depth) const {
    const qvPrintFrame frame(out, "qvReflectanceMapHandler");
    print_shelf(out, depth, "diffuse", the_diffuse);
    print_shelf(out, depth, "specular", the_specular);
}
