/*
 * Checks the loader that turns the catalogue's JSON texts into hats, upgrade maps and player
 * defaults. One group of tests loads the shipped files and applies them to the data store; the
 * others feed short texts straight to the parsers. Hats come before player settings, because the
 * default hat and the owned hats are given by ID and looked up among the hats already parsed.
 * Failures arrive as CatalogueError, and its wording is part of what is tested, since it has to
 * lead a designer to the file, the entry and the field.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "StateTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "state/CatalogueLoader.h"
#include "state/DataManager.h"

namespace {

// The shipped data: it must load, and be a catalogue a designer would ship.
TEST(CatalogueLoaderTest, ShippedCatalogueLoads) {
    Catalogue c = CatalogueLoader::Load();
    EXPECT_EQ(c.defaultCoin, 50);
    EXPECT_GE(c.hats.Datas.size(), 8u);
    EXPECT_EQ(c.maps.size(), 3u);
    // The check is fatal because the next line dereferences the pointer.
    ASSERT_NE(c.defaultHat, nullptr);
    EXPECT_EQ(c.defaultHat->Cost, 0);
    bool defaultOwned = false;
    // This compares pointers, not IDs: the owned list must refer to the same hat record as the
    // default.
    for (auto& hat : c.defaultUnlockedHats) defaultOwned = defaultOwned || hat == c.defaultHat;
    EXPECT_TRUE(defaultOwned) << "the hat worn at the start is owned";
    for (size_t m = 0; m < c.maps.size(); ++m) {
        EXPECT_FALSE(c.maps[m].Datas.empty()) << "map " << m;
        for (auto& tab : c.maps[m].Datas)
            for (auto& up : tab.Datas) {
                EXPECT_GE(up->UpgradeLevelDatas.size(), 3u) << up->ID;
                // Coin prices rise from level to level (advert levels have no price).
                int last = 0;
                for (const UpgradeLevel& level : up->UpgradeLevelDatas) {
                    // An advert level is passed over without touching the last price, so coin 10,
                    // advert, coin 20 compares 20 with 10.
                    if (level.UpgradeType != UpgradeType::Coin) continue;
                    EXPECT_GT(level.Cost, last) << up->ID;
                    last = level.Cost;
                }
            }
    }
}

using CatalogueApplyTest = TestSupport::StateTest;

TEST_F(CatalogueApplyTest, AppliedCatalogueDrivesTheDataStore) {
    Catalogue c = CatalogueLoader::Load();
    // The object is created inactive so that the catalogue can be applied before the data store
    // wakes up and reads its defaults.
    auto* go = Engine::GameObject::Create("DataManager", nullptr, false);
    auto* dm = go->AddComponent<DataManager>();
    c.ApplyTo(*dm);
    go->SetActive(true);
    EXPECT_EQ(dm->Coin(), 50);
    EXPECT_EQ(dm->MapCount(), 3);
    // The selected hat must be the catalogue's own record and not an equal copy, hence the raw
    // pointer comparison.
    EXPECT_EQ(dm->SelectedHat(), c.defaultHat.get());
    for (auto& hat : c.defaultUnlockedHats) EXPECT_TRUE(hat->IsUnlocked()) << hat->ID;
}

// A valid hat list shared by several tests. The second hat leaves out Avatar on purpose, and the
// IDs hat_a and hat_b are relied on by the player settings cases and the shared ID test below.
const char* kHats = R"({"hats":[
  {"ID":"hat_a","Name":"A","Avatar":"a","Cost":0,"Model":"Hats/A","UnlockType":"Coin"},
  {"ID":"hat_b","Name":"B","Cost":100,"Model":"Hats/B","UnlockType":"WatchAds"}]})";

TEST(CatalogueLoaderTest, ValidTextsParseIntoRecords) {
    ListHatData hats = CatalogueLoader::ParseHats(kHats, "hats.json");
    ASSERT_EQ(hats.Datas.size(), 2u);
    EXPECT_EQ(hats.Datas[1]->ID, "hat_b");
    EXPECT_EQ(hats.Datas[1]->Cost, 100);
    EXPECT_EQ(hats.Datas[1]->Model, "Hats/B");
    EXPECT_EQ(hats.Datas[1]->UnlockType, HatUnlockType::WatchAds);
    // A missing Avatar is accepted and read as empty text, unlike a missing ID, which is an error.
    EXPECT_EQ(hats.Datas[1]->Avatar, "");
    auto maps = CatalogueLoader::ParseUpgrades(
        R"({"maps":[{"tabs":[{"name":"Player","upgrades":[{"ID":"u","Name":"Speed","OwnerName":"Player",
            "levels":[{"Cost":10,"UpgradeType":"Coin"},{"Cost":0,"UpgradeType":"WatchAds"}]}]}]},{"tabs":[]}]})",
        "upgrades.json");
    ASSERT_EQ(maps.size(), 2u);
    ASSERT_EQ(maps[0].Datas.size(), 1u);
    // Using at() makes an empty tab throw and fail the test, where plain indexing would read
    // outside the vector.
    const auto& up = maps[0].Datas[0].Datas.at(0);
    EXPECT_EQ(up->OwnerName, "Player");
    ASSERT_EQ(up->UpgradeLevelDatas.size(), 2u);
    EXPECT_EQ(up->UpgradeLevelDatas[1].UpgradeType, UpgradeType::WatchAds);
    // A map without tabs is allowed, although an empty maps list is refused further down.
    EXPECT_TRUE(maps[1].Datas.empty());
}

TEST(CatalogueLoaderTest, ErrorsNameTheFileTheEntryAndTheProblem) {
    enum Kind { Hats, Upgrades, Player };
    struct Case {
        // Selects the parser that receives the text.
        Kind kind;
        std::string text;
        // A fragment that the error must contain, so some cases leave out the file name and give
        // just the entry and the problem.
        const char* message;
    };
    // Columns count from 1 and point at the last character read: in {"maps":[1e999]} the number
    // fills columns 10 to 14, so 14 is reported. In the nesting case the object is level 1 and its
    // first bracket, at column 6, is level 2, so the bracket at column 69 is level 65, the first
    // beyond 64. Model errors are reported even where the hats list is empty or absent, so models
    // are checked before hats. Upgrade IDs must be unique across maps, not just within one.
    const Case cases[] = {
        {Hats, "{\"hats\":[", "hats.json: not valid JSON"},
        // These once escaped their loader as an uncaught exception (rc 134).
        {Hats, R"({"hats":[{"ID":"hat_a","Name":"A","Cost":1e999,"Model":"M","UnlockType":"Coin"}]})",
         "hats.json: not valid JSON: line 1, column 46: number out of range '1e999'"},
        {Upgrades, R"({"maps":[1e999]})",
         "upgrades.json: not valid JSON: line 1, column 14: number out of range"},
        {Player, R"({"defaultCoin":1e999})",
         "player.json: not valid JSON: line 1, column 20: number out of range"},
        {Player, "{\"x\":" + std::string(100, '[') + std::string(100, ']') + "}",
         "player.json: not valid JSON: line 1, column 69: nested deeper than 64 levels"},
        {Hats, "[]", "hats.json: must be an object"},
        {Hats, R"({"hats":[]})", "hats.json: hats: must not be empty"},
        {Hats,
         R"({"hats":[{"ID":"hat_a","Name":"A","Cost":0,"Model":"M","UnlockType":"Coin"},{"Name":"B"}]})",
         "hats.json: hats[1]: missing field \"ID\""},
        {Hats, R"({"hats":[{"ID":"hat_a","Name":"A","Cost":-1,"Model":"M","UnlockType":"Coin"}]})",
         "hats.json: hats[0] (\"hat_a\").Cost: must be from 0 to 2147483647"},
        {Hats, R"({"hats":[{"ID":"hat_a","Name":"A","Cost":3000000000,"Model":"M","UnlockType":"Coin"}]})",
         "hats[0] (\"hat_a\").Cost: must be from 0 to 2147483647"},
        {Hats, R"({"hats":[{"ID":"hat_a","Name":"A","Cost":1.5,"Model":"M","UnlockType":"Coin"}]})",
         "hats[0] (\"hat_a\").Cost: must be a whole number of coins"},
        {Hats, R"({"hats":[{"ID":"hat_a","Name":"A","Cost":1,"Model":"M","UnlockType":"Gems"}]})",
         "hats[0] (\"hat_a\").UnlockType: must be \"Coin\" or \"WatchAds\", not \"Gems\""},
        {Hats, R"({"hats":[{"ID":"hat_a","Name":"A","Price":1,"Cost":1,"Model":"M","UnlockType":"Coin"}]})",
         "hats[0] (\"hat_a\"): unknown field \"Price\""},
        {Hats, R"({"hats":[{"ID":"hat_a","Name":"A","Cost":1,"Model":"","UnlockType":"Coin"}]})",
         "hats[0] (\"hat_a\").Model: must not be empty"},
        {Hats,
         R"({"hats":[{"ID":"hat_a","Name":"A","Cost":1,"Model":"M","UnlockType":"Coin"},
                     {"ID":"hat_a","Name":"B","Cost":1,"Model":"M","UnlockType":"Coin"}]})",
         "hats[1] (\"hat_a\"): ID \"hat_a\" is used by an earlier hat"},
        // Hat models: a hat must be drawable by a model of the file once the file lists models.
        {Hats,
         R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF","Size":[1,1,1]}]}],
             "hats":[{"ID":"hat_a","Name":"A","Cost":0,"Model":"Hats/Typo","UnlockType":"Coin"}]})",
         "hats[0] (\"hat_a\").Model: no model is named \"Hats/Typo\""},
        {Hats, R"({"models":[{"Name":"Hats/A","parts":[]}],"hats":[]})",
         "hats.json: models[0] (\"Hats/A\").parts: must not be empty"},
        {Hats,
         R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Blob","Color":"#FFFFFF","Size":[1,1,1]}]}]})",
         "models[0] (\"Hats/A\").parts[0].Shape: \"Blob\" is not one of Box, RoundedBox, Sphere"},
        {Hats, R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"white","Size":[1,1,1]}]}]})",
         "parts[0].Color: must be \"#RRGGBB\" or \"#RRGGBBAA\", not \"white\""},
        {Hats, R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF","Size":[1,0,1]}]}]})",
         "parts[0].Size[1]: must be from 0.01 to 4"},
        {Hats, R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF","Size":[1,1]}]}]})",
         "parts[0].Size: must be a list of three numbers"},
        {Hats, R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF"}]}]})",
         "parts[0]: missing field \"Size\""},
        {Hats,
         R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF","Size":[1,1,1],"Turn":[0,"x",0]}]}]})",
         "parts[0].Turn[1]: must be a number"},
        {Hats,
         R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF","Size":[1,1,1],"Scale":[1,1,1]}]}]})",
         "parts[0]: unknown field \"Scale\""},
        {Hats,
         R"({"models":[{"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF","Size":[1,1,1]}]},
                       {"Name":"Hats/A","parts":[{"Shape":"Box","Color":"#FFFFFF","Size":[1,1,1]}]}]})",
         "models[1] (\"Hats/A\"): Name \"Hats/A\" is used by an earlier model"},
        {Upgrades, R"({"maps":[]})", "upgrades.json: maps: must not be empty"},
        {Upgrades, R"({"maps":[{"tabs":[{"upgrades":[{"ID":"u","Name":"U","levels":[]}]}]}]})",
         "upgrades.json: maps[0].tabs[0].upgrades[0] (\"u\").levels: must not be empty"},
        {Upgrades, R"({"maps":[{"tabs":[{"upgrades":[{"ID":"u","Name":"U","levels":[{"Cost":5}]}]}]}]})",
         "maps[0].tabs[0].upgrades[0] (\"u\").levels[0]: missing field \"UpgradeType\""},
        {Upgrades,
         R"({"maps":[{"tabs":[{"upgrades":[{"ID":"u","Name":"U","levels":[{"Cost":5,"UpgradeType":"Coin"}]}]}]},
                     {"tabs":[{"upgrades":[{"ID":"u","Name":"U","levels":[{"Cost":5,"UpgradeType":"Coin"}]}]}]}]})",
         "maps[1].tabs[0].upgrades[0] (\"u\"): ID \"u\" is used by an earlier upgrade"},
        {Player, R"({"defaultCoin":50,"defaultHat":"hat_x","defaultUnlockedHats":[]})",
         "player.json: defaultHat: no hat has the ID \"hat_x\""},
        {Player, R"({"defaultCoin":50,"defaultHat":"hat_a","defaultUnlockedHats":["hat_a","hat_z"]})",
         "player.json: defaultUnlockedHats[1]: no hat has the ID \"hat_z\""},
        {Player, R"({"defaultCoin":"50","defaultHat":"hat_a","defaultUnlockedHats":[]})",
         "player.json: defaultCoin: must be a whole number of coins"},
        {Player, R"({"defaultHat":"hat_a","defaultUnlockedHats":[]})",
         "player.json: missing field \"defaultCoin\""},
    };
    for (const Case& c : cases) {
        // Stays empty if nothing is thrown, and then the search below finds no match, so a text
        // that is wrongly accepted fails its case too.
        std::string message;
        try {
            Catalogue catalogue;
            // Every case starts with the valid hats in place. The player cases need them: hat_a is
            // found, so that the error comes from hat_x or hat_z and not from an empty list.
            catalogue.hats = CatalogueLoader::ParseHats(kHats, "hats.json");
            // The path passed in is longer than the name in the expected texts. The message still
            // matches because data/catalogue/hats.json ends with hats.json.
            if (c.kind == Hats) CatalogueLoader::ParseHats(c.text, "data/catalogue/hats.json");
            if (c.kind == Upgrades) CatalogueLoader::ParseUpgrades(c.text, "data/catalogue/upgrades.json");
            if (c.kind == Player)
                CatalogueLoader::ParsePlayerSettings(c.text, "data/settings/player.json", catalogue);
        } catch (const CatalogueError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos)
            << "expected: " << c.message << "\ngot: " << message;
    }
}

TEST(CatalogueLoaderTest, HatModelsParseInHeadUnits) {
    ListHatData hats = CatalogueLoader::ParseHats(
        R"({"models":[{"Name":"Hats/Top","parts":[
              {"Shape":"Cylinder","Color":"#23263A","Size":[1.35,0.05,1.35]},
              {"Shape":"Cone","Color":"#FF000080","At":[0.5,-0.25,1],"Size":[0.2,0.6,0.2],"Turn":[0,0,-45]}]}],
            "hats":[{"ID":"hat_top","Name":"Top Hat","Cost":5,"Model":"Hats/Top","UnlockType":"Coin"}]})",
        "hats.json");
    ASSERT_EQ(hats.Models.size(), 1u);
    ASSERT_EQ(hats.Models[0].Parts.size(), 2u);
    // Parts keep the order of the file, so index 1 is the cone, the part with every field given.
    const HatPart& cone = hats.Models[0].Parts[1];
    EXPECT_EQ(cone.Shape, Engine::Render::PrimitiveKind::Cone);
    // Eight digits carry alpha in the last two: 80 in hexadecimal is 128, so alpha is 128 / 255,
    // about 0.502.
    EXPECT_NEAR(cone.Color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(cone.At.y, -0.25f);
    EXPECT_FLOAT_EQ(cone.Size.y, 0.6f);
    EXPECT_FLOAT_EQ(cone.Turn.z, -45.0f);
    // The cylinder, part 0, has no At in the text, so its position must come out as zero.
    EXPECT_FLOAT_EQ(hats.Models[0].Parts[0].At.x, 0.0f) << "At defaults to the crown of the head";
}

TEST(CatalogueLoaderTest, HatAndUpgradeMayNotShareAnId) {
    Catalogue c;
    c.hats = CatalogueLoader::ParseHats(kHats, "hats.json");
    // This text is valid on its own, and it shows that the tab name and OwnerName may be left out.
    // The clash with hat_b in the hat list appears only when both files are compared.
    c.maps = CatalogueLoader::ParseUpgrades(
        R"({"maps":[{"tabs":[{"upgrades":[{"ID":"hat_b","Name":"U","levels":[{"Cost":5,"UpgradeType":"Coin"}]}]}]}]})",
        "upgrades.json");
    try {
        // The parsers each see a single file, so this separate check runs on the combined
        // catalogue. The two names passed in are the ones that appear in the message.
        CatalogueLoader::CheckIdsDistinct(c, "hats.json", "upgrades.json");
        // Reached only if nothing was thrown. Without it, a check that accepts the clash would let
        // the test pass.
        FAIL() << "no error";
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "upgrades.json: maps[0]: upgrade ID \"hat_b\" is also a hat ID in hats.json"),
                  std::string::npos)
            << e.what();
    }
}

TEST(CatalogueLoaderTest, MissingFileIsNamed) {
    try {
        // The argument replaces the data folder, and the loader adds catalogue/hats.json to it.
        // The whole folder is absent here, so the file named in the error is the first one the
        // loader tries to open.
        CatalogueLoader::Load("/nonexistent/aisles-data");
        FAIL() << "no error";
    } catch (const CatalogueError& e) {
        // The whole message is compared here, not a fragment, so the path must appear exactly as
        // it was built.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/aisles-data/catalogue/hats.json: cannot be opened");
    }
}

}  // namespace
