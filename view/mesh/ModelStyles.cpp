/*
 * Reads the model styles from JSON text and answers lookups by name, with fallbacks for names the
 * text does not list. parseModelStyles sends each top-level section to its reader; tables go
 * through readTable, which calls a reader per entry, and most readers chain their fields through
 * Fields. One error string is passed through all of them: empty means no fault so far, and the
 * first fault written to it stays. Any fault makes the whole parse return nothing, so callers
 * don't get half-read styles.
 */
#include "view/mesh/ModelStyles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace view::mesh {

namespace {

using Json = nlohmann::json;

// Reads one object's fields into a style, refusing fields it is not told of. The first fault
// is kept; later reads do nothing.
class Fields {
  public:
    // Holds references to the object and the error text, so both must outlive it; the readers
    // below use it as a temporary within one statement. The error may already be set on entry, in
    // which case the fields are left unread.
    Fields(const Json& object, std::string place, std::string& error)
        : object_(object), place_(std::move(place)), error_(error) {
        if (!object_.is_object())
            fail(place_, "expected an object");
    }

    // As with the other readers here, an absent field leaves `out` as it was, which is how a style
    // keeps its defaults. Returning *this allows the chaining.
    Fields& colour(const char* name, glm::vec4& out) {
        if (const Json* v = take(name))
            readColour(*v, place_ + "/" + name, out, error_);
        return *this;
    }
    // Every measure is a length or a count: none is below zero.
    Fields& number(const char* name, float& out) {
        if (const Json* v = take(name)) {
            // The type is tested before the value is fetched: get on a text, say, would throw a
            // type error, and parseModelStyles catches only parse errors.
            if (v->is_number() && v->get<float>() >= 0.f)
                out = v->get<float>();
            else
                fail(place_ + "/" + name, "expected a number, 0 or more");
        }
        return *this;
    }
    Fields& count(const char* name, int& out) {
        if (const Json* v = take(name)) {
            // A number written with a fraction part is not an integer to the library, so 2 passes
            // while 2.0 and 2.5 are refused.
            if (v->is_number_integer() && v->get<int>() >= 0)
                out = v->get<int>();
            else
                fail(place_ + "/" + name, "expected a whole number, 0 or more");
        }
        return *this;
    }
    Fields& flag(const char* name, bool& out) {
        if (const Json* v = take(name)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                fail(place_ + "/" + name, "expected true or false");
        }
        return *this;
    }
    Fields& facing(const char* name, Facing& out) {
        if (const Json* v = take(name)) {
            const std::string s = v->is_string() ? v->get<std::string>() : "";
            // The position found is cast to Facing, so this order must match the enum: "+x" is at
            // index 2, which is Facing::PlusX.
            const char* names[] = {"+z", "-z", "+x", "-x"};
            const auto it = std::find(std::begin(names), std::end(names), s);
            if (it != std::end(names))
                out = static_cast<Facing>(it - std::begin(names));
            else
                fail(place_ + "/" + name, "expected \"+z\", \"-z\", \"+x\" or \"-x\"");
        }
        return *this;
    }
    Fields& look(const char* name, FacadeLook& out) {
        if (const Json* v = take(name)) {
            const std::string s = v->is_string() ? v->get<std::string>() : "";
            if (s == "office")
                out = FacadeLook::Office;
            else if (s == "housing")
                out = FacadeLook::Housing;
            else if (s == "plain")
                out = FacadeLook::Plain;
            else
                fail(place_ + "/" + name, "expected \"office\", \"housing\" or \"plain\"");
        }
        return *this;
    }
    Fields& text(const char* name, std::string& out) {
        if (const Json* v = take(name)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                fail(place_ + "/" + name, "expected a text");
        }
        return *this;
    }
    // What a selection screen's preview shows: a body, or a weapon by its object's name.
    Fields& shownModel(const char* name, std::string& out) {
        // Once `text` has run, the check below looks at whatever `out` holds, whether just read or
        // left from before. If reading it failed, that first fault stands, since fail does not
        // replace it.
        text(name, out);
        const char* bodies[] = {"car", "van", "bus", "bike"};
        if (!out.empty() &&
            std::find(std::begin(bodies), std::end(bodies), out) == std::end(bodies) &&
            !weaponKindNamed(out))
            fail(place_ + "/" + name,
                 "expected \"car\", \"van\", \"bus\", \"bike\" or a weapon's name");
        return *this;
    }
    // Any field not read above is unknown.
    void done() {
        // After an earlier fault the list of unread fields no longer matters, and a second message
        // could not be kept anyway.
        if (!error_.empty() || !object_.is_object())
            return;
        // Call this last in the chain: a field counts as known only if its reader has already run,
        // so a name read after it would be refused.
        for (const auto& [key, value] : object_.items())
            if (std::find(read_.begin(), read_.end(), key) == read_.end()) {
                fail(place_, "unknown field \"" + key + "\"");
                return;
            }
    }

    // Static so that tables of plain colours and the single colours at the top level can use it
    // without a Fields object. `out` is written only once every component has passed.
    static void readColour(const Json& v, const std::string& place, glm::vec4& out,
                           std::string& error) {
        // The shape test comes first, so the components are looked at only in an array of 3 or 4.
        const bool shape = v.is_array() && (v.size() == 3 || v.size() == 4);
        if (!shape || !std::all_of(v.begin(), v.end(), [](const Json& c) {
                return c.is_number() && c.get<float>() >= 0.f && c.get<float>() <= 1.f;
            })) {
            if (error.empty())
                error = place + ": expected a colour, [r, g, b] or [r, g, b, a] from 0 to 1";
            return;
        }
        // Without a fourth component the colour is opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
               v.size() == 4 ? v[3].get<float>() : 1.f};
    }

  private:
    // Gives the field's value, or null when it is absent, the object is not one, or a fault is
    // already noted. The pointer leads into the parsed document and is good only while that lives.
    const Json* take(const char* name) {
        // Noted even when the field is absent, since done compares the object's keys with the
        // names asked for.
        read_.emplace_back(name);
        if (!error_.empty() || !object_.is_object())
            return nullptr;
        const auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    // Keeps the first fault only, so the message names the place where reading went wrong and not
    // what followed from it.
    void fail(const std::string& place, const std::string& what) {
        if (error_.empty())
            error_ = place + ": " + what;
    }

    const Json& object_;
    std::string place_;
    std::string& error_;
    std::vector<std::string> read_;
};

// Overwrites only the fields the object names, so `s` must come in holding the defaults. The names
// in the chain are the full set accepted, and its order, not the file's, decides which of several
// bad values is reported.
void readFacade(const Json& j, const std::string& place, FacadeStyle& s, std::string& error) {
    Fields(j, place, error)
        .look("look", s.look)
        .colour("wall", s.wall)
        .colour("window", s.window)
        .colour("door", s.door)
        .colour("roof", s.roof)
        .colour("trim", s.trim)
        .number("floorHeight", s.floorHeight)
        .number("windowWidth", s.windowWidth)
        .number("windowHeight", s.windowHeight)
        .number("sillHeight", s.sillHeight)
        .number("windowSpacing", s.windowSpacing)
        .number("insetDepth", s.insetDepth)
        .number("parapetHeight", s.parapetHeight)
        .number("parapetWidth", s.parapetWidth)
        .number("belowGround", s.belowGround)
        .flag("hasDoor", s.hasDoor)
        .facing("doorFacing", s.doorFacing)
        .number("doorWidth", s.doorWidth)
        .number("doorHeight", s.doorHeight)
        .done();
}

void readRoad(const Json& j, const std::string& place, RoadStyle& s, std::string& error) {
    Fields(j, place, error)
        .colour("asphalt", s.asphalt)
        .colour("marking", s.marking)
        .colour("kerb", s.kerb)
        .colour("pavement", s.pavement)
        .number("pavementWidth", s.pavementWidth)
        .number("kerbHeight", s.kerbHeight)
        .number("kerbWidth", s.kerbWidth)
        .number("lift", s.lift)
        .number("dashLength", s.dashLength)
        .number("markingWidth", s.markingWidth)
        .done();
}

// treesPerSide goes through count because it is a number of trees; the lengths beside it may have
// fractions.
void readPark(const Json& j, const std::string& place, ParkStyle& s, std::string& error) {
    Fields(j, place, error)
        .colour("lawn", s.lawn)
        .colour("path", s.path)
        .colour("trunk", s.trunk)
        .colour("leaves", s.leaves)
        .number("pathWidth", s.pathWidth)
        .count("treesPerSide", s.treesPerSide)
        .number("crownDiameter", s.crownDiameter)
        .done();
}

void readVehicle(const Json& j, const std::string& place, VehicleStyle& s, std::string& error) {
    Fields(j, place, error)
        .colour("body", s.body)
        .colour("glass", s.glass)
        .colour("tyre", s.tyre)
        .colour("hub", s.hub)
        .colour("lights", s.lights)
        .colour("rearLights", s.rearLights)
        .done();
}

void readPerson(const Json& j, const std::string& place, PersonStyle& s, std::string& error) {
    Fields(j, place, error)
        .colour("skin", s.skin)
        .colour("shirt", s.shirt)
        .colour("trousers", s.trousers)
        .colour("shoes", s.shoes)
        .done();
}

// The model name is checked against the known bodies and weapons while reading, so a misspelt one
// fails at load and not when the preview is drawn.
void readShowroomItem(const Json& j, const std::string& place, ShowroomItem& s,
                      std::string& error) {
    Fields(j, place, error).shownModel("model", s.model).colour("paint", s.paint).done();
}

// A table of named entries, each read by `read` over a default.
template <class T, class Read>
void readTable(const Json& j, const std::string& place, ModelStyles::ByName<T>& out,
               std::string& error, Read read) {
    // Checked here because the table itself does not pass through Fields; only its entries do.
    if (!j.is_object()) {
        if (error.empty())
            error = place + ": expected an object";
        return;
    }
    for (const auto& [name, value] : j.items()) {
        // A fresh default for each entry: nothing carries over from the entry before, nor from the
        // "building" facade that lookups fall back to.
        T item{};
        read(value, place + "/" + name, item, error);
        // Stored even if reading the entry failed, which does no harm because parseModelStyles
        // then drops the whole result.
        out[name] = item;
    }
}

void readColourTable(const Json& j, const std::string& place, ModelStyles::ByName<glm::vec4>& out,
                     std::string& error) {
    readTable(j, place, out, error,
              [](const Json& v, const std::string& p, glm::vec4& c, std::string& e) {
                  Fields::readColour(v, p, c, e);
              });
}

} // namespace

// Tries the material's own entry, then "building", then the built-in defaults. The fallback
// replaces the whole style; an entry that sets only its wall colour does not take its other fields
// from "building".
FacadeStyle ModelStyles::facade(std::string_view material) const {
    if (auto it = facades.find(material); it != facades.end())
        return it->second;
    if (auto it = facades.find("building"); it != facades.end())
        return it->second;
    return {};
}

// The caller supplies the fallback, as there is no common entry for surfaces.
glm::vec4 ModelStyles::surface(std::string_view material, glm::vec4 fallback) const {
    const auto it = surfaces.find(material);
    return it == surfaces.end() ? fallback : it->second;
}

VehicleStyle ModelStyles::vehicle(std::string_view kind) const {
    const auto it = vehicles.find(kind);
    return it == vehicles.end() ? VehicleStyle{} : it->second;
}

PersonStyle ModelStyles::person(std::string_view kind) const {
    const auto it = people.find(kind);
    return it == people.end() ? PersonStyle{} : it->second;
}

// Falls back to the "other" entry, then to a fixed translucent colour, so an unlisted kind of zone
// still gets a mark.
glm::vec4 ModelStyles::zone(std::string_view kind) const {
    if (auto it = zones.find(kind); it != zones.end())
        return it->second;
    if (auto it = zones.find("other"); it != zones.end())
        return it->second;
    return {0.75f, 0.59f, 1.f, 0.45f};
}

std::optional<ModelStyles> parseModelStyles(std::string_view text, std::string_view origin,
                                            std::string& error) {
    // An old message left in `error` would pass for a fault of this run and stop the readers, so
    // it has to be emptied first.
    error.clear();
    const std::string at(origin);
    Json root;
    try { // read once at start-up, never in a frame
        // The third argument asks for exceptions, which carry the position of the syntax fault;
        // the last lets the file hold comments.
        root = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        error = at + ": " + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = at + ": expected an object";
        return std::nullopt;
    }
    // Sections the text leaves out keep what ModelStyles starts with, so an empty object is valid
    // input.
    ModelStyles s;
    for (const auto& [key, value] : root.items()) {
        // Each level adds its own name, so a bad wall colour from "styles.json" is reported at
        // "styles.json /facades/building/wall".
        const std::string place = at + " /" + key;
        if (key == "facades")
            readTable(value, place, s.facades, error, readFacade);
        else if (key == "surfaces")
            readColourTable(value, place, s.surfaces, error);
        else if (key == "road")
            readRoad(value, place, s.road, error);
        else if (key == "park")
            readPark(value, place, s.park, error);
        else if (key == "vehicles")
            readTable(value, place, s.vehicles, error, readVehicle);
        else if (key == "people")
            readTable(value, place, s.people, error, readPerson);
        else if (key == "zones")
            readColourTable(value, place, s.zones, error);
        else if (key == "beacon")
            Fields::readColour(value, place, s.beacon, error);
        else if (key == "coin")
            Fields::readColour(value, place, s.coin, error);
        else if (key == "showroom")
            readTable(value, place, s.showroom, error, readShowroomItem);
        else if (error.empty())
            error = at + ": unknown field \"" + key + "\"";
        // Tested after each section, so reading stops at the first one with a fault.
        if (!error.empty())
            return std::nullopt;
    }
    return s;
}

// The path doubles as the origin, so faults in the content name the file too. An empty file is not
// caught here but comes back as a parse error.
std::optional<ModelStyles> loadModelStyles(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseModelStyles(text.str(), path, error);
}

} // namespace view::mesh
