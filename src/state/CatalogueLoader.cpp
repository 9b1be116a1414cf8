/*
 * Turns three JSON files into one checked Catalogue and hands it to the DataManager. Load reads
 * the hats, then the upgrades, then the player settings, which look their hats up in the list
 * parsed before them, and last compares IDs across the files. Each parser walks its document from
 * the root down with a path that grows at each step, so a failed check can name the exact entry.
 * The first problem throws a CatalogueError, and Load then returns nothing. ApplyTo has to run
 * before the DataManager awakes, because Awake already works with the authored hats and upgrades.
 */
#include "state/CatalogueLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Paths.h"
#include "platform/json/JsonUtility.h"
#include "state/DataManager.h"

using nlohmann::json;

namespace {

using Where = CataloguePath;

// A syntax error becomes a CatalogueError here, so callers of the parsers have one error type to
// catch for bad text and bad content alike.
json ParseJson(std::string_view text, const std::string& file) {
    json root;
    std::string error;
    if (!Engine::ParseBounded(text, root, error)) throw CatalogueError(file + ": not valid JSON: " + error);
    return root;
}

// Unknown keys are refused so that a misspelt optional field, such as "Avatr", stops the load
// instead of silently reading as absent. Presence is not checked here; the field readers do that.
// A field added to the format must also be added to the caller's allowed list.
void ExpectObject(const json& j, const Where& w, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) w.Fail("must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) w.Fail("unknown field \"" + it.key() + "\"");
    }
}

const json& Required(const json& obj, const char* key, const Where& w) {
    return w.Required(obj, key);
}

// nonEmpty judges only a field that is present: an optional one that is left out still reads as
// empty.
std::string Text(const json& obj, const char* key, const Where& w, bool required, bool nonEmpty) {
    return w.Text(obj, key, required, nonEmpty);
}

// 0 passes, so an entry can be free. 12.0 is refused, because JSON with a decimal point parses as
// a float and not as an integer.
int Coins(const json& obj, const char* key, const Where& w) {
    return w.NonNegativeInt(obj, key, "a whole number of coins");
}

// "Coin" or "WatchAds".
template <typename E>
E PayKind(const json& obj, const char* key, const Where& w) {
    // Works for any enum that has both Coin and WatchAds; hats and upgrade levels each bring their
    // own. The comparison is case-sensitive.
    std::string s = Text(obj, key, w, true, true);
    if (s == "Coin") return E::Coin;
    if (s == "WatchAds") return E::WatchAds;
    w.At(key).Fail("must be \"Coin\" or \"WatchAds\", not \"" + s + "\"");
}

// The result refers into obj, so the parsed root has to outlive it; the parsers keep root as a
// local for their whole run.
const json& List(const json& obj, const char* key, const Where& w, bool nonEmpty) {
    const json& v = Required(obj, key, w);
    if (!v.is_array()) w.At(key).Fail("must be a list");
    if (nonEmpty && v.empty()) w.At(key).Fail("must not be empty");
    return v;
}

// The entry's ID for messages, when it has a readable one.
std::string PeekId(const json& entry) {
    // Runs before the entry has been checked, so it must cope with any JSON value: for a plain
    // number, or an ID that is not text, the message simply shows the index alone.
    if (entry.is_object()) {
        auto it = entry.find("ID");
        if (it != entry.end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}

// One of the generated meshes, by name.
Engine::Render::PrimitiveKind Shape(const json& obj, const char* key, const Where& w) {
    std::string name = Text(obj, key, w, true, true);
    std::string known;
    // Relies on the kinds being numbered from 0 without gaps. The names passed on the way are
    // collected, so when nothing matches the message can list every accepted one.
    for (int k = 0; k < Engine::Render::PrimitiveKindCount; ++k) {
        auto kind = static_cast<Engine::Render::PrimitiveKind>(k);
        if (name == Engine::Render::PrimitiveKindName(kind)) return kind;
        known += (k ? ", " : "") + std::string(Engine::Render::PrimitiveKindName(kind));
    }
    w.At(key).Fail("\"" + name + "\" is not one of " + known);
}

// Takes both letter cases; -1 marks a character that is not a digit, which no valid result can
// equal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
Engine::Color ColorOf(const json& obj, const char* key, const Where& w) {
    std::string s = Text(obj, key, w, true, true);
    // The length check also protects the loop below: after '#' there are exactly 6 or 8
    // characters, so each pair has its second digit.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        w.At(key).Fail("must be \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + s + "\"");
    // Alpha starts at 1, so the six-digit form gives an opaque colour.
    float channels[4] = {1, 1, 1, 1};
    // For "#FF8000", i = 1 reads FF as 255 / 255 = 1, i = 3 reads 80 as 128 / 255, about 0.502, i
    // = 5 reads 00 as 0, and the fourth channel keeps its 1.
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) w.At(key).Fail("\"" + s + "\" has a character that is not a hex digit");
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// A stream prints limits as an author would write them, "4" and "0.01", where std::to_string would
// give "4.000000" and "0.010000".
std::string Num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Three numbers, each from min to max; absent reads `fallback` unless required.
Engine::Vector3 Triple(const json& obj, const char* key, const Where& w, bool required,
                       Engine::Vector3 fallback, float min, float max) {
    // The fallback is returned as it is, without the range check.
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) w.Fail(std::string("missing field \"") + key + "\"");
        return fallback;
    }
    if (!it->is_array() || it->size() != 3) w.At(key).Fail("must be a list of three numbers");
    float v[3];
    for (size_t i = 0; i < 3; ++i) {
        const json& n = (*it)[i];
        if (!n.is_number()) w.At(key).At(i).Fail("must be a number");
        const double d = n.get<double>();
        // Compared as double before narrowing. The limit 0.01f widens to slightly less than 0.01,
        // so an authored 0.01 still passes.
        if (!(d >= min && d <= max)) w.At(key).At(i).Fail("must be from " + Num(min) + " to " + Num(max));
        v[i] = static_cast<float>(d);
    }
    return {v[0], v[1], v[2]};
}

// The hats' looks: models of a few shapes each, in head units (a hat is at most a few heads big).
std::vector<HatModel> ParseHatModels(const json& root, const Where& top) {
    const json& list = List(root, "models", top, true);
    std::vector<HatModel> models;
    // Hats refer to models by name, so a name may occur only once.
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        // Does for "Name" what PeekId does for "ID". The contains test must come first, since
        // indexing a const JSON object with a key it lacks is undefined.
        std::string peek = e.is_object() && e.contains("Name") && e["Name"].is_string()
                               ? e["Name"].get<std::string>()
                               : std::string();
        Where w = top.At("models").At(i, peek);
        ExpectObject(e, w, {"Name", "parts"});
        HatModel model;
        model.Name = Text(e, "Name", w, true, true);
        if (!names.insert(model.Name).second)
            w.Fail("Name \"" + model.Name + "\" is used by an earlier model");
        const json& parts = List(e, "parts", w, true);
        for (size_t p = 0; p < parts.size(); ++p) {
            Where pw = w.At("parts").At(p);
            ExpectObject(parts[p], pw, {"Shape", "Color", "At", "Size", "Turn"});
            HatPart part;
            part.Shape = Shape(parts[p], "Shape", pw);
            part.Color = ColorOf(parts[p], "Color", pw);
            part.At = Triple(parts[p], "At", pw, false, {}, -4, 4);
            // Size is the one measure that must be written out. Its lower limit rules out zero and
            // negative sizes, which would flatten or mirror the shape; At and Turn may be negative
            // or left out.
            part.Size = Triple(parts[p], "Size", pw, true, {}, 0.01f, 4);
            part.Turn = Triple(parts[p], "Turn", pw, false, {}, -360, 360);
            model.Parts.push_back(part);
        }
        models.push_back(std::move(model));
    }
    return models;
}

// Binary mode passes the bytes on unchanged, without the newline translation some platforms apply
// to text files.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CatalogueError(path + ": cannot be opened");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

ListHatData CatalogueLoader::ParseHats(std::string_view text, const std::string& file) {
    json root = ParseJson(text, file);
    // The path keeps a reference to file, not a copy, so the name must live as long as any path
    // made from it.
    Where top{file, ""};
    ExpectObject(root, top, {"models", "hats"});
    ListHatData hats;
    // Without a models list, Model names templates registered by the game itself.
    const bool modelsListed = root.contains("models");
    // Models come before hats because each hat's Model is checked against them below.
    if (modelsListed) hats.Models = ParseHatModels(root, top);
    const json& list = List(root, "hats", top, true);
    std::set<std::string> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        Where w = top.At("hats").At(i, PeekId(e));
        ExpectObject(e, w, {"ID", "Name", "Avatar", "Cost", "Model", "UnlockType"});
        // Shared ownership lets the default hat and the starting hats point at the same object as
        // this list.
        auto hat = std::make_shared<HatData>();
        hat->ID = Text(e, "ID", w, true, true);
        if (!ids.insert(hat->ID).second) w.Fail("ID \"" + hat->ID + "\" is used by an earlier hat");
        hat->Name = Text(e, "Name", w, true, true);
        hat->Avatar = Text(e, "Avatar", w, false, false);
        hat->Cost = Coins(e, "Cost", w);
        hat->Model = Text(e, "Model", w, true, true);
        // Starts true when the file lists no models, so any non-empty name passes; otherwise one
        // listed model has to match.
        bool modelled = !modelsListed;
        for (const HatModel& m : hats.Models) modelled = modelled || m.Name == hat->Model;
        if (!modelled) w.At("Model").Fail("no model is named \"" + hat->Model + "\"");
        hat->UnlockType = PayKind<HatUnlockType>(e, "UnlockType", w);
        hats.Datas.push_back(std::move(hat));
    }
    return hats;
}

// Descends from maps to tabs to upgrades to levels. A map's place in the file becomes the index
// under which the DataManager finds it and stores its figures, so reordering maps would attach
// existing saves to the wrong ones.
std::vector<MapUpgradeDatas> CatalogueLoader::ParseUpgrades(std::string_view text, const std::string& file) {
    json root = ParseJson(text, file);
    Where top{file, ""};
    ExpectObject(root, top, {"maps"});
    const json& maps = List(root, "maps", top, true);
    std::vector<MapUpgradeDatas> out;
    std::set<std::string> ids;
    for (size_t m = 0; m < maps.size(); ++m) {
        Where mw = top.At("maps").At(m);
        ExpectObject(maps[m], mw, {"tabs"});
        // A map may have no tabs and a tab no upgrades, but both lists must be written, if only as
        // [].
        const json& tabs = List(maps[m], "tabs", mw, false);
        MapUpgradeDatas map;
        for (size_t t = 0; t < tabs.size(); ++t) {
            Where tw = mw.At("tabs").At(t);
            ExpectObject(tabs[t], tw, {"name", "upgrades"});
            const json& ups = List(tabs[t], "upgrades", tw, false);
            ListUpgradeDatas tab;
            for (size_t u = 0; u < ups.size(); ++u) {
                const json& e = ups[u];
                Where w = tw.At("upgrades").At(u, PeekId(e));
                ExpectObject(e, w, {"ID", "Name", "Avatar", "OwnerName", "levels"});
                auto up = std::make_shared<UpgradeData>();
                up->ID = Text(e, "ID", w, true, true);
                // IDs key the stored level, so they are unique across every map.
                if (!ids.insert(up->ID).second) w.Fail("ID \"" + up->ID + "\" is used by an earlier upgrade");
                up->Name = Text(e, "Name", w, true, true);
                up->Avatar = Text(e, "Avatar", w, false, false);
                up->OwnerName = Text(e, "OwnerName", w, false, false);
                // File order is level order, and the count is the highest level a save may hold:
                // with three entries the stored level is kept from 0 to 3.
                const json& levels = List(e, "levels", w, true);
                for (size_t l = 0; l < levels.size(); ++l) {
                    Where lw = w.At("levels").At(l);
                    ExpectObject(levels[l], lw, {"Cost", "UpgradeType"});
                    UpgradeLevel level;
                    level.Cost = Coins(levels[l], "Cost", lw);
                    level.UpgradeType = PayKind<UpgradeType>(levels[l], "UpgradeType", lw);
                    up->UpgradeLevelDatas.push_back(level);
                }
                tab.Datas.push_back(std::move(up));
            }
            map.Datas.push_back(std::move(tab));
        }
        out.push_back(std::move(map));
    }
    return out;
}

// Needs catalogue.hats filled first, or each lookup fails. The fields are written one by one, so
// after an exception the catalogue may be partly changed and should be dropped.
void CatalogueLoader::ParsePlayerSettings(std::string_view text, const std::string& file,
                                          Catalogue& catalogue) {
    json root = ParseJson(text, file);
    Where top{file, ""};
    ExpectObject(root, top, {"defaultCoin", "defaultHat", "defaultUnlockedHats"});
    catalogue.defaultCoin = Coins(root, "defaultCoin", top);
    // Hands out the pointer held in the hat list, not a copy, so a change made through defaultHat
    // is seen in the list too. The path passed in decides which setting the message blames.
    auto findHat = [&](const std::string& id, const Where& w) {
        for (auto& hat : catalogue.hats.Datas)
            if (hat->ID == id) return hat;
        w.Fail("no hat has the ID \"" + id + "\"");
    };
    catalogue.defaultHat = findHat(Text(root, "defaultHat", top, true, true), top.At("defaultHat"));
    const json& owned = List(root, "defaultUnlockedHats", top, false);
    // Cleared first, so parsing into the same catalogue again replaces the starting hats instead
    // of adding to them.
    catalogue.defaultUnlockedHats.clear();
    for (size_t i = 0; i < owned.size(); ++i) {
        Where w = top.At("defaultUnlockedHats").At(i);
        if (!owned[i].is_string()) w.Fail("must be a hat ID text");
        catalogue.defaultUnlockedHats.push_back(findHat(owned[i].get<std::string>(), w));
    }
}

void CatalogueLoader::CheckIdsDistinct(const Catalogue& catalogue, const std::string& hatsFile,
                                       const std::string& upgradesFile) {
    // Covers only clashes between a hat and an upgrade; repeats within one kind were already
    // refused while parsing.
    std::set<std::string> hatIds;
    for (auto& hat : catalogue.hats.Datas) hatIds.insert(hat->ID);
    for (size_t m = 0; m < catalogue.maps.size(); ++m)
        for (auto& tab : catalogue.maps[m].Datas)
            for (auto& up : tab.Datas)
                if (hatIds.count(up->ID))
                    throw CatalogueError(upgradesFile + ": maps[" + std::to_string(m) + "]: upgrade ID \"" +
                                         up->ID + "\" is also a hat ID in " + hatsFile +
                                         " (both would be stored under IS_UNLOCK_UPGRADE" + up->ID + ")");
}

Catalogue CatalogueLoader::Load(const std::string& dataDir) {
    std::string dir = dataDir.empty() ? Engine::Paths::DataDir() : dataDir;
    std::string hatsFile = dir + "/catalogue/hats.json";
    std::string upgradesFile = dir + "/catalogue/upgrades.json";
    std::string playerFile = dir + "/settings/player.json";
    Catalogue catalogue;
    catalogue.hats = ParseHats(ReadFile(hatsFile), hatsFile);
    catalogue.maps = ParseUpgrades(ReadFile(upgradesFile), upgradesFile);
    // Has to follow ParseHats, since the settings name hats by ID.
    ParsePlayerSettings(ReadFile(playerFile), playerFile, catalogue);
    CheckIdsDistinct(catalogue, hatsFile, upgradesFile);
    return catalogue;
}

// The lists are copied, but their hats and upgrades stay shared with this catalogue. Awake limits
// stored levels by these maps and unlocks these starting hats, so fields applied later would miss
// both steps.
void Catalogue::ApplyTo(DataManager& dataManager) const {
    dataManager.defaultCoin = defaultCoin;
    dataManager.listHatData = hats;
    dataManager.mapUpgradeDatas = maps;
    dataManager.defaultHat = defaultHat;
    dataManager.defaultUnlockedHats = defaultUnlockedHats;
}
