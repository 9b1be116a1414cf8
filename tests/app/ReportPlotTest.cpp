#include <gtest/gtest.h>

#include "app/ReportPlot.h"

using namespace Aisles;
using json = nlohmann::ordered_json;

TEST(ReportPlot, AxisStepsAreRoundAndFitTheTicks) {
    struct Case {
        double max;
        int ticks;
        double step;
    } cases[] = {{600, 10, 100}, {95, 8, 20}, {7, 8, 1}, {1, 10, 0.1}, {1234, 8, 200}, {10, 8, 2}, {0, 8, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NiceStep(c.max, c.ticks), c.step) << c.max << " in " << c.ticks;
}

TEST(ReportPlot, DrawsEverySeriesAndMarksPurchasesWithEscapedNames) {
    json report = {{"summary", {{"map", 0}, {"seconds", 30.0}, {"coin", 12}}},
                   {"timeline", json::array()},
                   {"purchases", json::array({{{"time", 12.5}, {"zone", "juice <&> bar"}, {"price", 40}}})},
                   {"restarts", json::array({20.0})}};
    for (int i = 0; i <= 3; ++i)
        report["timeline"].push_back({{"time", i * 10.0},
                                      {"coin", 10 * i},
                                      {"collected", 20 * i},
                                      {"spent", 0},
                                      {"customersServed", i},
                                      {"zonesBought", i / 2}});
    const std::string svg = RenderReportSvg(report);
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
        const size_t at = svg.find("<polyline class=\"" + std::string(series) + "\"");
        return svg.substr(at, svg.find("/>", at) - at);
    };
    EXPECT_NE(points("collected").find("820.0,70.0"), std::string::npos) << points("collected");
    EXPECT_NE(points("coin").find("820.0,245.0"), std::string::npos) << points("coin");
}
