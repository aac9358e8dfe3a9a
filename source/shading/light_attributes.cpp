/*
 * Implements a light set index attribute and an attribute that keeps two lists of light numbers,
 * those turned on and those turned off. light_on and light_off move a number between the lists
 * through move_light. Queries go by place in a list or by light number, and equality disregards
 * the order within the lists.
 */
#include <qvs/shading/light_attributes.h>

#include <qvs/base/error.h>

#include <algorithm>

namespace {

using Lights = std::vector<int>;

bool names(const Lights& list, int light) {
    return std::find(list.begin(), list.end(), light) != list.end();
}

bool same_lights(const Lights& a, const Lights& b) {
    // Equal sizes and one direction are not enough: {1, 1} lies within {1, 2}, but not the
    // reverse.
    const auto within = [](const Lights& part, const Lights& whole) {
        return std::all_of(part.begin(), part.end(),
                           [&](int light) { return names(whole, light); });
    };
    return a.size() == b.size() && within(a, b) && within(b, a);
}

Lights checked_list(int count, const int* lights) {
    if (count >= 0)
        return {lights, lights + count};
    qvSerr(qvERR_LIGHT_STATE_NEGATIVE_COUNT);
    return {};
}

// A light already in `to` keeps its place, so repeated calls add no duplicates. One found in
// neither list is simply added.
void move_light(int light, Lights& from, Lights& to) {
    if (names(to, light))
        return;
    std::erase(from, light);
    to.push_back(light);
}

int light_at(const Lights& list, int place, qvErrorCode error) {
    if (place >= 0 && place < std::ssize(list))
        return list[place];
    qvSerr(error);
    return -1;
}

void print_list(std::ostream& out, const Lights& list, const char* state) {
    if (qvSprint_verbose()) {
        out << "  turning " << list.size() << " lights " << state << '\n';
        out << "  turning " << state << " following lights\n";
    } else {
        out << list.size() << '\n';
    }
    for (const int light : list)
        out << ' ' << light;
    out << '\n';
}

} // namespace

qvGraphicalAttribute* qvLightSetIndex::static_default_value() {
    return new qvLightSetIndex(0);
}

void qvLightSetIndex::print(std::ostream& out) const {
    qvPrintFrame(out, "qvLightSetIndex", *this).field("  index is ", the_value);
}

qvLightState::qvLightState(int light, int on) {
    (on ? the_on : the_off).push_back(light);
}

// The position in flags is the light number: {1, 0, 1} puts 0 and 2 on and 1 off.
qvLightState::qvLightState(int count, const int* flags) {
    for (int light = 0; light < count; ++light)
        (flags[light] ? the_on : the_off).push_back(light);
}

qvLightState::qvLightState(int number_on, const int* on, int number_off, const int* off)
    : the_on(checked_list(number_on, on)), the_off(checked_list(number_off, off)) {}

qvGraphicalAttribute* qvLightState::static_default_value() {
    // nullptr selects the flags constructor and leaves both lists empty; a plain 0 would select
    // the (light, on) one and list light 0 as off.
    return new qvLightState(0, nullptr);
}

void qvLightState::light_on(int light) {
    move_light(light, the_off, the_on);
}

void qvLightState::light_off(int light) {
    move_light(light, the_on, the_off);
}

// lights must have room for the whole on list, as no size is passed.
void qvLightState::number_on(int* lights) const {
    std::copy(the_on.begin(), the_on.end(), lights);
}

void qvLightState::number_off(int* lights) const {
    std::copy(the_off.begin(), the_off.end(), lights);
}

// place counts within the on list and is not a light number; out of range it reports an error and
// returns -1.
int qvLightState::light_is_on(int place) const {
    return light_at(the_on, place, qvERR_LIGHT_ON_INDEX_RANGE);
}

int qvLightState::light_is_off(int place) const {
    return light_at(the_off, place, qvERR_LIGHT_OFF_INDEX_RANGE);
}

int qvLightState::light_no_is_on(int light) const {
    return names(the_on, light);
}

int qvLightState::light_no_is_off(int light) const {
    return names(the_off, light);
}

void qvLightState::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvLightState", *this);
    print_list(out, the_on, "on");
    print_list(out, the_off, "off");
}

int qvLightState::are_equal(const qvGraphicalAttribute& other) const {
    return same_lights(the_on, peer(other).the_on) && same_lights(the_off, peer(other).the_off);
}
