#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace Aisles;

TEST(CommandLine, ParsesEveryOption) {
    auto r = ParseCommandLine({"--headless", "--seconds", "5", "--seed", "7", "--map", "2", "--save-dir",
                               "/tmp/s", "--data-dir", "/tmp/d", "--log-level", "warn", "--dev", "--report",
                               "r.json", "--real-time"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.realTime);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 5.0);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(*r.options.map, 2);
    EXPECT_EQ(r.options.saveDir, "/tmp/s");
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.logLevel, "warn");
    EXPECT_TRUE(r.options.dev);
    EXPECT_EQ(r.options.report, "r.json");
}

TEST(CommandLine, BadInputNamesTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", "-3"}, "--seed"},
        {{"--map", "x"}, "--map"},
        {{"--save-dir", "--headless"}, "--save-dir"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--screenshot", "a.png"}, "--at"},
        {{"--at", "3"}, "--screenshot"},
        {{"--headless", "--screenshot", "a.png", "--at", "1"}, "window"},
        {{"--real-time"}, "--real-time"},
        {{"--scenario", "a.json"}, "--save-dir"},
        {{"--scenario", "a.json", "--save-dir", "/tmp/s", "--seconds", "5"}, "--seconds"},
        {{"--scenario", "a.json", "--save-dir", "/tmp/s", "--autoplay"}, "--autoplay"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0]=" << c.args[0] << " error=" << r.error;
    }
}
