/*
 * Checks the plot drawn from a run report: first the choice of axis steps, then the SVG text that
 * RenderReportSvg makes from reports built by hand. The SVG is examined as a string, by searching
 * for tags, classes and coordinates. The last test reads label positions back out with regular
 * expressions and rebuilds approximate boxes to prove that they do not collide. The pixel numbers
 * depend on the plot area running from x = 80 to 820 and from y = 70 to 420, so a change of layout
 * has to be carried over here.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/ReportPlot.h"

using namespace Aisles;
using json = nlohmann::ordered_json;

TEST(ReportPlot, AxisStepsAreRoundAndFitTheTicks) {
    // The step is max / ticks rounded up to a round number: 600 / 10 = 60 gives 100, 95 / 8 is
    // about 11.9 and gives 20, and 1234 / 8 is about 154 and gives 200. A quotient that is already
    // round stays, as 1 / 10 = 0.1 does. A maximum of 0 still needs a usable step, so it gives 1.
    struct Case {
        double max;
        int ticks;
        double step;
    } cases[] = {{600, 10, 100}, {95, 8, 20}, {7, 8, 1}, {1, 10, 0.1}, {1234, 8, 200}, {10, 8, 2}, {0, 8, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NiceStep(c.max, c.ticks), c.step) << c.max << " in " << c.ticks;
}

TEST(ReportPlot, DrawsEverySeriesAndMarksPurchasesWithEscapedNames) {
    // The zone name holds the three characters that must be escaped in SVG text, so an unescaped
    // name would show up in the searches below.
    json report = {{"summary", {{"map", 0}, {"seconds", 30.0}, {"coin", 12}}},
                   {"timeline", json::array()},
                   {"purchases", json::array({{{"time", 12.5}, {"zone", "juice <&> bar"}, {"price", 40}}})},
                   {"restarts", json::array({20.0})}};
    // Samples at 0, 10, 20 and 30 s; the last has 30 coins in the purse and 60 collected, the
    // values behind the coordinates checked at the end.
    for (int i = 0; i <= 3; ++i)
        report["timeline"].push_back({{"time", i * 10.0},
                                      {"coin", 10 * i},
                                      {"collected", 20 * i},
                                      {"spent", 0},
                                      {"customersServed", i},
                                      {"zonesBought", i / 2}});
    const std::string svg = RenderReportSvg(report);
    // rfind with position 0 can match only at the start, so this means "begins with".
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    for (const char* series : {"coin", "collected", "customersServed", "zonesBought"})
        EXPECT_NE(svg.find("<polyline class=\"" + std::string(series) + "\""), std::string::npos) << series;
    EXPECT_NE(svg.find("juice &lt;&amp;&gt; bar (40)"), std::string::npos);
    EXPECT_EQ(svg.find("juice <&>"), std::string::npos);
    EXPECT_NE(svg.find("class=\"restart\""), std::string::npos);
    EXPECT_NE(svg.find("game time (s)"), std::string::npos);
    // The last samples sit at the right edge (x = 820); the coin axis runs to 60, the money
    // collected at the end, drawn at the top (y = 70), and the purse's 30 halfway down (y = 245).
    auto points = [&svg](const char* series) {
        // Cuts out one polyline tag, from its class to the closing "/>", so that a coordinate is
        // not found in another series by accident. The series must exist, since substr throws when
        // the start is npos.
        const size_t at = svg.find("<polyline class=\"" + std::string(series) + "\"");
        return svg.substr(at, svg.find("/>", at) - at);
    };
    // The scale is linear over 350 px, with 0 at y = 420 and 60 at y = 70, so 30 lands at 420 -
    // 350 * 30 / 60 = 245.
    EXPECT_NE(points("collected").find("820.0,70.0"), std::string::npos) << points("collected");
    EXPECT_NE(points("coin").find("820.0,245.0"), std::string::npos) << points("coin");
}

// Zones bought in a burst (and one at the very end): each purchase keeps its line, and the labels
// that are drawn stay inside the plot, below the title and the legend, clear of each other.
TEST(ReportPlot, PurchaseLabelsKeepClearOfEachOtherAndOfTheTitleAndLegend) {
    json report = {{"summary", {{"map", 0}, {"seconds", 300.0}, {"coin", 12}}},
                   {"timeline", json::array()},
                   {"purchases", json::array()}};
    for (int i = 0; i <= 30; ++i)
        report["timeline"].push_back({{"time", i * 10.0},
                                      {"coin", 10 * i},
                                      {"collected", 20 * i},
                                      {"spent", 0},
                                      {"customersServed", i},
                                      {"zonesBought", 0}});
    // Thirteen purchases fall 1.5 s apart from 40 to 58 s, and the last comes at 300 s on the
    // right edge. With 740 px for 300 s, 1.5 s is about 3.7 px, far less than the 13 px width
    // given to a label below, so the burst cannot have all its labels.
    const int purchases = 14;
    for (int i = 0; i < purchases; ++i)
        report["purchases"].push_back({{"time", i < purchases - 1 ? 40.0 + 1.5 * i : 300.0},
                                       {"zone", "zone_second_cashier"},
                                       {"price", 1200}});
    const std::string svg = RenderReportSvg(report);

    // Screen rectangle of a turned label, with y growing downwards, so top is the smaller number.
    struct Box {
        double left, right, top, bottom;
    };
    std::vector<Box> labels;
    int lines = 0;
    // The match is non-greedy so that it stops at the first closing tag instead of swallowing
    // several purchases. The dot does not match a line break, so a purchase group has to be
    // written on one line to be counted.
    const std::regex group(R"re(<g class="purchase">(.*?)</g>)re");
    const std::regex text(
        R"re(<text transform="translate\(([-0-9.]+) ([-0-9.]+)\) rotate\(90\)"[^>]*>([^<]*)</text>)re");
    for (auto g = std::sregex_iterator(svg.begin(), svg.end(), group); g != std::sregex_iterator(); ++g) {
        const std::string body = (*g)[1];
        // Adds 1 when the group has a line, which is counted whether or not a label follows.
        lines += body.find("<line") != std::string::npos;
        std::smatch m;
        // A purchase without text is allowed: a label may be dropped for lack of room, but its
        // line may not.
        if (!std::regex_search(body, m, text)) continue;
        // After rotate(90) the text runs down the screen from the translated point, so y is the
        // top and the text length extends the box downwards. "zone_second_cashier (1200)" has 26
        // characters, or about 166 px.
        const double x = std::stod(m[1]), y = std::stod(m[2]);
        // 11 px glyphs stand right of the turned baseline; about 6.4 px a character along it.
        labels.push_back({x - 3, x + 10, y, y + 6.4 * static_cast<double>(m[3].length())});
    }
    EXPECT_EQ(lines, purchases);
    EXPECT_GE(labels.size(), 5u) << "a burst still names what it can";
    for (size_t i = 0; i < labels.size(); ++i) {
        const Box& a = labels[i];
        EXPECT_GE(a.top, 70) << "label " << i << " reaches above the plot, into the legend";
        EXPECT_LE(a.bottom, 420) << "label " << i;
        EXPECT_GE(a.left, 80) << "label " << i;
        EXPECT_LE(a.right, 820) << "label " << i << " runs into the right axis";
        // Starting at i + 1 compares each pair once and keeps a label from being tested against
        // itself.
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Box& b = labels[j];
            // The comparisons are strict, so boxes that only touch do not count as overlapping.
            const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << "labels " << i << " and " << j;
        }
    }
}
