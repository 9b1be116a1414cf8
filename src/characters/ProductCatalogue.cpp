/*
 * Turns the JSON product list into ProductData entries and refuses the whole list at the first
 * fault, so a caller gets either a complete catalogue or an error. Load picks the path and reads
 * the text; Parse checks the root, then validates and fills one entry at a time in file order. The
 * small readers above them each check one kind of field and report faults through the path they
 * are given. They rely on Fail not returning: Primitive and ShapeOf have no return after it.
 */
#include "characters/ProductCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Paths.h"
#include "platform/json/JsonUtility.h"

using nlohmann::json;

namespace {

using Where = CataloguePath;

// The field names an entry may have. A field newly read in Parse must be listed here too, or each
// file using it is refused as having an unknown field.
constexpr const char* kFields[] = {"ID",        "Name",  "Price", "Avatar", "Template",
                                   "Primitive", "Color", "Shape", "Accent", "Money"};

int NonNegativeInt(const json& obj, const char* key, const Where& w) {
    return w.NonNegativeInt(obj, key);
}

// Products name nothing optional that may be given empty: a required text must have content.
std::string Text(const json& obj, const char* key, const Where& w, bool required) {
    return w.Text(obj, key, required, required);
}

// Tries the kinds in enum order and collects the names passed over, so when none matches the error
// can list them all.
Engine::Render::PrimitiveKind Primitive(const json& obj, const Where& w) {
    std::string name = Text(obj, "Primitive", w, true);
    std::string known;
    for (int k = 0; k < Engine::Render::PrimitiveKindCount; ++k) {
        auto kind = static_cast<Engine::Render::PrimitiveKind>(k);
        if (name == Engine::Render::PrimitiveKindName(kind)) return kind;
        known += (k ? ", " : "") + std::string(Engine::Render::PrimitiveKindName(kind));
    }
    w.At("Primitive").Fail("\"" + name + "\" is not one of " + known);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A missing Shape gives Plain; a name that is present but unknown is an error, not a fallback to
// Plain.
ProductShape ShapeOf(const json& obj, const Where& w) {
    std::string name = Text(obj, "Shape", w, false);
    ProductShape shape = ProductShape::Plain;
    if (name.empty() || ProductShapeByName(name, shape)) return shape;
    std::string known;
    for (int k = 0; k < ProductShapeCount; ++k)
        known += (k ? ", " : "") + std::string(ProductShapeName(static_cast<ProductShape>(k)));
    w.At("Shape").Fail("\"" + name + "\" is not one of " + known);
}

// "#RRGGBB" or "#RRGGBBAA".
Engine::Color ColorOf(const json& obj, const char* key, const Where& w) {
    std::string s = Text(obj, key, w, true);
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        w.At(key).Fail("must be \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + s + "\"");
    // Alpha starts at 1 for the six-digit form. "#FF8000" gives 1, 128/255 (about 0.5), 0 and 1.
    // The length check above leaves exactly three or four digit pairs, so s[i + 1] and channels[c]
    // stay in range.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) w.At(key).Fail("\"" + s + "\" has a character that is not a hex digit");
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string ReadFile(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CatalogueError(path + ": cannot be opened");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// A linear search; Parse refuses repeated IDs, so at most one product of a parsed catalogue
// matches. Null when none does.
std::shared_ptr<ProductData> ProductCatalogue::Find(int id) const {
    for (auto& p : products)
        if (p->ID == id) return p;
    return nullptr;
}

// The first product in file order marked as money. Parse does not demand one, so the result can be
// null.
std::shared_ptr<ProductData> ProductCatalogue::Money() const {
    for (auto& p : products)
        if (p->IsMoney) return p;
    return nullptr;
}

ProductCatalogue ProductCatalogueLoader::Parse(std::string_view text, const std::string& file) {
    json root;
    std::string error;
    if (!Engine::ParseBounded(text, root, error)) throw CatalogueError(file + ": not valid JSON: " + error);
    Where top{file, ""};
    if (!root.is_object()) top.Fail("must be an object");
    // Runs before the lookup, so a misspelt "product" is reported as an unknown field rather than
    // as a missing list.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "products") top.Fail("unknown field \"" + it.key() + "\"");
    auto listIt = root.find("products");
    if (listIt == root.end()) top.Fail("missing field \"products\"");
    if (!listIt->is_array()) top.At("products").Fail("must be a list");
    if (listIt->empty()) top.At("products").Fail("must not be empty");

    ProductCatalogue catalogue;
    std::set<int> ids;
    std::set<std::string> templates;
    for (size_t i = 0; i < listIt->size(); ++i) {
        const json& e = (*listIt)[i];
        std::string path = "products[" + std::to_string(i) + "]";
        // The ID is read early only to label errors, as in "products[2] (ID 7)"; its real check
        // comes below. An ID that is missing or not an integer leaves the label with the index
        // alone.
        if (e.is_object()) {
            auto id = e.find("ID");
            if (id != e.end() && id->is_number_integer())
                path += " (ID " + std::to_string(id->get<int64_t>()) + ")";
        }
        Where w{file, path};
        if (!e.is_object()) w.Fail("must be an object");
        for (auto it = e.begin(); it != e.end(); ++it) {
            bool known = false;
            for (const char* k : kFields) known = known || it.key() == k;
            if (!known) w.Fail("unknown field \"" + it.key() + "\"");
        }
        auto data = std::make_shared<ProductData>();
        data->ID = NonNegativeInt(e, "ID", w);
        // Stacks, containers and saves know a kind only by its number.
        if (!ids.insert(data->ID).second)
            w.Fail("ID " + std::to_string(data->ID) + " is used by an earlier product");
        data->Name = Text(e, "Name", w, false);
        // A sale pays one money piece per coin of price, so the price bounds the pieces in flight.
        data->Price = w.IntInRange(e, "Price", 0, ProductCatalogue::kMaxPrice, "a whole number of coins");
        data->Avatar = Text(e, "Avatar", w, false);
        data->templateName = Text(e, "Template", w, true);
        // The pool keys on the template name: two kinds on one name would share copies.
        if (!templates.insert(data->templateName).second)
            w.At("Template").Fail("\"" + data->templateName + "\" is used by an earlier product");
        data->Look.primitive = Primitive(e, w);
        data->Look.color = ColorOf(e, "Color", w);
        data->Look.shape = ShapeOf(e, w);
        // Without an accent of its own a shape's labels and caps are a lighter tint of its colour.
        if (e.contains("Accent")) {
            data->Look.accent = ColorOf(e, "Accent", w);
        } else {
            const Engine::Color c = data->Look.color;
            // Each channel moves 60% of the way to white: 0.5 becomes 0.5 + 0.5 * 0.6 = 0.8, and 1
            // stays 1. Alpha is kept.
            data->Look.accent = {c.r + (1 - c.r) * 0.6f, c.g + (1 - c.g) * 0.6f, c.b + (1 - c.b) * 0.6f, c.a};
        }
        // Without this field IsMoney keeps its default; a number or a text such as "true" is
        // refused.
        if (auto m = e.find("Money"); m != e.end()) {
            if (!m->is_boolean()) w.At("Money").Fail("must be true or false");
            data->IsMoney = m->get<bool>();
        }
        catalogue.products.push_back(std::move(data));
    }
    return catalogue;
}

ProductCatalogue ProductCatalogueLoader::Load(const std::string& dataDir) {
    // An empty dataDir means the platform's data folder. The full path also goes to Parse, which
    // puts it in its error messages.
    std::string dir = dataDir.empty() ? Engine::Paths::DataDir() : dataDir;
    std::string file = dir + "/catalogue/products.json";
    return Parse(ReadFile(file), file);
}
