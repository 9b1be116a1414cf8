/*
 * Checks product data from JSON text to finished objects in the scene. The loader turns a file or
 * a string into a list of products, or throws one error that names the file and the faulty entry.
 * The templates registered from that list then let each kind spawn its own product. The last test
 * builds every shape on its own and measures its vertices, so that goods fit on shelves and in
 * stacks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "characters/MoneyProduct.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductShapes.h"
#include "characters/ProductTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/MeshRenderer.h"
#include "support/ProductsFixture.h"

using namespace Engine;

namespace {

TEST(ProductCatalogueTest, TheShippedCatalogueLoadsWithOneMoneyKind) {
    ProductCatalogue catalogue = ProductCatalogueLoader::Load();
    ASSERT_GE(catalogue.products.size(), 10u);
    int moneyKinds = 0;
    for (auto& p : catalogue.products) {
        EXPECT_FALSE(p->templateName.empty());
        // The flag adds 0 or 1, so the sum is the number of money kinds.
        moneyKinds += p->IsMoney;
    }
    EXPECT_EQ(moneyKinds, 1);
    ASSERT_NE(catalogue.Money(), nullptr);
    // Looks up the last entry, because a search that simply returned the first would pass on that
    // one. An unknown ID gives null rather than an error.
    EXPECT_EQ(catalogue.Find(catalogue.products.back()->ID), catalogue.products.back());
    EXPECT_EQ(catalogue.Find(-5), nullptr);
}

// The first entry leaves out shape and accent to show the defaults, the second sets both.
TEST(ProductCatalogueTest, AnEntryIsReadWithItsLook) {
    ProductCatalogue c = ProductCatalogueLoader::Parse(
        R"({"products":[{"ID":4,"Price":7,"Template":"P/Soda","Primitive":"Cylinder","Color":"#FF800040",
            "Avatar":"icons/soda","Name":"Soda"},
            {"ID":5,"Price":5,"Template":"P/Cheese","Primitive":"Cone","Color":"#000000","Shape":"Wedge",
            "Accent":"#336699"}]})",
        "products.json");
    ASSERT_EQ(c.products.size(), 2u);
    const ProductData& soda = *c.products[0];
    EXPECT_EQ(soda.ID, 4);
    EXPECT_EQ(soda.Price, 7);
    EXPECT_EQ(soda.templateName, "P/Soda");
    EXPECT_EQ(soda.Avatar, "icons/soda");
    EXPECT_EQ(soda.Look.primitive, Render::PrimitiveKind::Cylinder);
    // The text is read as red, green, blue, alpha: FF is 1, 80 is 128 of 255, 00 is 0 and 40 is 64
    // of 255.
    EXPECT_EQ(soda.Look.color, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_FALSE(soda.IsMoney);
    // No shape: the plain primitive, its accent a light tint of its colour.
    EXPECT_EQ(soda.Look.shape, ProductShape::Plain);
    // The default accent goes 60 percent of the way to white: green starts at about 0.502 and
    // gains 0.6 of the remaining 0.498, which gives about 0.801.
    EXPECT_NEAR(soda.Look.accent.g, 128 / 255.0f + (1 - 128 / 255.0f) * 0.6f, 1e-5f);
    EXPECT_EQ(c.products[1]->Look.shape, ProductShape::Wedge);
    // An accent given in the file is taken as it stands, without the tint.
    EXPECT_EQ(c.products[1]->Look.accent, Color::Hex(0x336699));
}

// A catalogue text that must be refused, with the part of the error message that has to appear.
struct BadCatalogue {
    const char* text;
    const char* message;
};

TEST(ProductCatalogueTest, ProblemsAreReportedWithTheFileAndTheEntry) {
    // Entries are named by index, with the ID added once it is known; the entry without an ID has
    // the index alone. Two columns can be checked by counting: 1e999 fills columns 30 to 34, and
    // the error points at its last digit. In the nesting case three levels are open before the
    // first bracket at column 89, so the 62nd bracket, at column 150, is level 65 and one too
    // many.
    const BadCatalogue cases[] = {
        {"{", "f.json: not valid JSON"},
        {R"({"products":[]})", "f.json: products: must not be empty"},
        {R"({"items":[]})", "f.json: unknown field \"items\""},
        {R"({"products":[{"ID":1,"Price":-2,"Template":"P/A","Primitive":"Box","Color":"#000000"}]})",
         "f.json: products[0] (ID 1).Price: must be from 0 to 1000"},
        // One money piece flies per coin of a sale: a huge price would make billions of them.
        {R"({"products":[{"ID":1,"Price":2147483647,"Template":"P/A","Primitive":"Box","Color":"#000000"}]})",
         "f.json: products[0] (ID 1).Price: must be from 0 to 1000"},
        {R"({"products":[{"ID":1,"Price":1e999,"Template":"P/A","Primitive":"Box","Color":"#000000"}]})",
         "f.json: not valid JSON: line 1, column 34: number out of range '1e999'"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000","x":)"
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]})",
         "f.json: not valid JSON: line 1, column 150: nested deeper than 64 levels"},
        {R"({"products":[{"Price":2,"Template":"P/A","Primitive":"Box","Color":"#000000"}]})",
         "f.json: products[0]: missing field \"ID\""},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000"},
                         {"ID":1,"Price":1,"Template":"P/B","Primitive":"Box","Color":"#000000"}]})",
         "f.json: products[1] (ID 1): ID 1 is used by an earlier product"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000"},
                         {"ID":2,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000"}]})",
         "f.json: products[1] (ID 2).Template: \"P/A\" is used by an earlier product"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Cube","Color":"#000000"}]})",
         "f.json: products[0] (ID 1).Primitive: \"Cube\" is not one of Box, RoundedBox"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"red"}]})",
         "f.json: products[0] (ID 1).Color: must be \"#RRGGBB\" or \"#RRGGBBAA\", not \"red\""},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#00GG00"}]})",
         "not a hex digit"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"","Primitive":"Box","Color":"#000000"}]})",
         "f.json: products[0] (ID 1).Template: must not be empty"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000","Cost":3}]})",
         "f.json: products[0] (ID 1): unknown field \"Cost\""},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000","Money":1}]})",
         "f.json: products[0] (ID 1).Money: must be true or false"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000","Shape":"Tin"}]})",
         "f.json: products[0] (ID 1).Shape: \"Tin\" is not one of Plain, Fruit, Carton"},
        {R"({"products":[{"ID":1,"Price":1,"Template":"P/A","Primitive":"Box","Color":"#000000","Accent":"blue"}]})",
         "f.json: products[0] (ID 1).Accent: must be \"#RRGGBB\""},
    };
    for (const auto& c : cases) {
        // Adds the JSON text to a failure, since all cases share the same lines below.
        SCOPED_TRACE(c.text);
        try {
            ProductCatalogueLoader::Parse(c.text, "f.json");
            // Reached only when the parser did not throw, which means that a bad catalogue was
            // taken.
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& e) {
            // Searches for the text instead of comparing the whole message, since several
            // expectations stop early, such as the lists of permitted names.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The argument is the folder above the catalogue; the loader appends the rest of the path. The
// whole message is compared here.
TEST(ProductCatalogueTest, AMissingFileIsNamed) {
    try {
        ProductCatalogueLoader::Load("/nonexistent-dir");
        ADD_FAILURE() << "loaded";
    } catch (const CatalogueError& e) {
        EXPECT_EQ(std::string(e.what()), "/nonexistent-dir/catalogue/products.json: cannot be opened");
    }
}

using ProductTemplatesTest = TestSupport::ProductsTest;

TEST_F(ProductTemplatesTest, EveryShippedKindSpawnsWithItsKindAndABody) {
    ProductCatalogue catalogue = ProductCatalogueLoader::Load();
    // Has to run before the loop, because the kinds spawn from the templates registered here.
    ProductTemplates::RegisterAll(catalogue.products);
    for (auto& kind : catalogue.products) {
        SCOPED_TRACE(kind->templateName);
        Product* p = kind->GenerateObject(nullptr);
        ASSERT_NE(p, nullptr);
        // Compares addresses: the product refers to the catalogue's own entry, not to an equal
        // copy.
        EXPECT_EQ(p->CurrentData(), kind.get());
        ASSERT_TRUE(p->mainRender);
        EXPECT_EQ(p->mainRender->parent(), p->transform());
        // Tests both directions: the money kind must spawn the money class, and no other kind may.
        EXPECT_EQ(dynamic_cast<MoneyProduct*>(p) != nullptr, kind->IsMoney);
    }
}

// Every shape stands on its base and fits a product's place: a slot of 0.42 on a shelf board with
// the next board 0.5 above, and a stack step of about a third of a unit.
TEST_F(ProductTemplatesTest, EveryShapeStandsOnItsBaseWithinAProductsPlace) {
    // Walks the enum by number up to its count, so a shape added within that count is measured
    // without a change here.
    for (int s = 0; s < ProductShapeCount; ++s) {
        ProductLook look;
        look.shape = static_cast<ProductShape>(s);
        SCOPED_TRACE(ProductShapeName(look.shape));
        GameObject* holder = GameObject::Create("Holder");
        ProductShapes::Build(holder->transform(), look);
        std::vector<MeshRenderer*> parts;
        holder->GetComponentsInChildren<MeshRenderer>(parts, true);
        ASSERT_FALSE(parts.empty());
        // The box starts inside out, so the first vertex sets both corners.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (MeshRenderer* r : parts) {
            Transform* t = r->transform();
            // The right-hand matrix acts first: the mesh offset is applied within the part, then
            // the part is placed in the world. Swapped, a turned or scaled part would be measured
            // in the wrong place. The holder is left where it was created, so world heights can be
            // compared with 0.
            Matrix4x4 m = Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()) *
                          Matrix4x4::TRS(r->offsetPosition, r->offsetRotation, r->offsetScale);
            // Transforms every vertex instead of the corners of a box, which would overstate the
            // size of a turned part.
            for (const Render::MeshVertex& v : Render::PrimitiveMesh::Get(r->kind).vertices) {
                Vector3 p = m.MultiplyPoint3x4(v.position);
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
        }
        EXPECT_NEAR(lo.y, 0.0f, 0.01f) << "stands on its base";
        // With the next board 0.5 above, a height of 0.4 leaves 0.1 free. The width limit of 0.43
        // is the slot of 0.42 plus a tolerance of 0.01.
        EXPECT_LE(hi.y, 0.4f);
        EXPECT_LE(hi.x - lo.x, 0.43f);
        EXPECT_LE(hi.z - lo.z, 0.43f);
        EXPECT_GT(hi.x - lo.x, 0.15f) << "big enough to read";
        Object::Destroy(holder);
    }
}

}  // namespace
