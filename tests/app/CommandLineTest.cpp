/*
 * Feeds argument lists to ParseCommandLine and checks the two things it hands back: an options
 * struct and an error text that is empty on success. The lists carry no program name, so parsing
 * starts at the first real argument. One test takes a long valid command line, one takes numbers
 * at the limits of their ranges, and one takes bad input, whose message must contain a given
 * fragment.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace Aisles;

TEST(CommandLine, ParsesEveryOption) {
    // --real-time is refused on its own in the table of bad input, but is taken here beside
    // --headless. --screenshot and --scenario stay out of this list because that table shows them
    // refused next to --headless and --seconds.
    auto r = ParseCommandLine({"--headless", "--seconds", "5", "--seed", "7", "--map", "2", "--save-dir",
                               "/tmp/s", "--data-dir", "/tmp/d", "--log-level", "warn", "--dev", "--report",
                               "r.json", "--real-time"});
    // An ASSERT, because seconds and map are dereferenced below and may hold no value once parsing
    // has failed.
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

TEST(CommandLine, NumbersAtTheEdgesOfTheirRangesAreTaken) {
    struct Case {
        std::vector<std::string> args;
        // Leading zeros do not switch to octal: "007" has to give 7.0.
        double seconds;
    } cases[] = {
        {{"--seconds", "0"}, 0.0},
        {{"--seconds", "1000000"}, 1000000.0},
        {{"--seconds", "2.5"}, 2.5},
        {{"--seconds", "007"}, 7.0},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        // Indexing args[1] relies on each case in this table being an option followed by its
        // value.
        ASSERT_EQ(r.error, "") << c.args[1];
        EXPECT_DOUBLE_EQ(*r.options.seconds, c.seconds);
    }
    // Both are the last values taken: 18446744073709551615 is 2^64 - 1, the largest uint64_t, and
    // one more is refused in the table below, as is map 1000.
    auto r = ParseCommandLine({"--map", "999", "--seed", "18446744073709551615"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.map, 999);
    EXPECT_EQ(r.options.seed, 18446744073709551615u);
}

TEST(CommandLine, BadInputNamesTheOption) {
    struct Case {
        std::vector<std::string> args;
        // Usually the option at fault, but for options that need a partner it is the missing one:
        // --screenshot alone must mention --at, and --at alone must mention --screenshot.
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
        // Plain decimals only, within the documented ranges: these once ran (1e308 as no frames at
        // all, 0x10 as 16).
        {{"--seconds", "1e308"},
         "--seconds needs a plain decimal number of seconds from 0 to 1000000, not '1e308'"},
        {{"--seconds", "1e9"}, "--seconds"},
        {{"--seconds", "0x10"}, "not '0x10'"},
        {{"--seconds", "1000000.5"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "+5"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "5."}, "--seconds"},
        {{"--seconds", ".5"}, "--seconds"},
        {{"--at", "1e3"}, "--at"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--map", "1000"}, "--map needs a map number from 0 to 999"},
        {{"--map", "+1"}, "--map"},
        {{"--map", "99999999999"}, "--map"},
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
        // The size check guards the cases with a single argument, such as --bogus, which have no
        // args[1] to print.
        EXPECT_FALSE(r.error.empty())
            << "accepted args[0]=" << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0]=" << c.args[0] << " error=" << r.error;
    }
}
