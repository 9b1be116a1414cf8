/*
 * Turns a run's JSON report into one SVG chart, returned as a string. RenderReportSvg first scans
 * the timeline for the largest values, rounds the axis tops with NiceStep, and builds from them
 * the functions that map time and values to pixels. It then writes the elements back to front,
 * since SVG paints in document order: background, title, grid and axes, purchase and restart
 * lines, the series, the legend. A timeline sample must hold the time and each field named in
 * kSeries, because at() throws on a missing key; purchases, restarts, customersServedAt and
 * summary may be absent.
 */
#include "app/ReportPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Aisles {

using json = nlohmann::ordered_json;

namespace {

// The plot area comes to 740 by 350 pixels, from x = 80 to 820 and y = 70 to 420.
constexpr double kWidth = 900, kHeight = 480;
constexpr double kLeft = 80, kRight = 80, kTop = 70, kBottom = 60;
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;

// A purchase label is 11 px text turned upright: about 13 px across, 6.4 px along per character.
constexpr double kPurchaseLabelThick = 13;
double PurchaseLabelLength(const std::string& text) {
    return 6.4 * static_cast<double>(text.size());
}

// Goes through the input once, byte by byte, so the & of an inserted entity is not escaped again.
// Other bytes are copied as they are, which leaves UTF-8 text whole.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Whole numbers take the %.0f path because %g keeps six significant digits and would print 1250000
// as 1.25e+06. A value such as 2.5 goes through %g and prints without trailing zeros.
std::string Label(double v) {
    char buf[32];
    if (std::fabs(v - std::round(v)) < 1e-9)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// field is the key in a timeline sample, the class of the polyline, and the name by which
// RenderReportSvg picks the event-based points. ownScale is tested before rightAxis.
struct Series {
    const char* field;
    const char* title;
    const char* color;
    bool rightAxis;
    bool steps;     // counts change in steps, not along a slope
    bool ownScale;  // drawn from the bottom to the top of the plot over its own range
};
const Series kSeries[] = {
    {"coin", "coins in the purse", "#1e88e5", false, false, false},
    {"collected", "money collected on the map", "#43a047", false, false, false},
    {"customersServed", "customers served", "#fb8c00", true, true, false},
    // A map has a handful of zones against hundreds of customers: on the customers' axis the
    // progress line would lie flat, so it spans the plot's height from none to the last zone.
    {"zonesBought", "zones bought", "#8e24aa", false, true, true},
};

}  // namespace

// Rounds maxValue / maxTicks up to 1, 2, 5 or 10 times a power of ten. For 730 and 10 ticks the
// raw step is 73 and the power 10; 10, 20 and 50 are too small, so the step is 100. The negated
// test also turns NaN into a step of 1.
double NiceStep(double maxValue, int maxTicks) {
    if (!(maxValue > 0) || maxTicks < 1) return 1;
    const double rough = maxValue / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

std::string RenderReportSvg(const json& report) {
    const json& timeline = report.at("timeline");
    // Used for a list the report lacks, so that its loop below does nothing. It has to outlive the
    // references bound to it.
    const json empty = json::array();
    const json& purchases = report.contains("purchases") ? report["purchases"] : empty;
    const json& restarts = report.contains("restarts") ? report["restarts"] : empty;

    // zonesMax starts from the number of purchases because the zones line below counts them one by
    // one and can rise above the sampled values.
    double tMax = 0, leftMax = 0, rightMax = 0, zonesMax = static_cast<double>(purchases.size());
    for (const json& s : timeline) {
        tMax = std::max(tMax, s.at("time").get<double>());
        for (const Series& series : kSeries) {
            double v = s.at(series.field).get<double>();
            if (series.ownScale) {
                zonesMax = std::max(zonesMax, v);
                continue;
            }
            (series.rightAxis ? rightMax : leftMax) = std::max(series.rightAxis ? rightMax : leftMax, v);
        }
    }
    // The floors of 1, 10 and 4 keep the divisions below away from zero when the timeline is empty
    // or its values are all 0.
    const double tStep = NiceStep(std::max(tMax, 1.0), 10);
    const double leftStep = NiceStep(std::max(leftMax, 10.0), 8);
    // Customers are counted in whole numbers: a maximum of 4 gives 4 / 8 = 0.5, which is raised to
    // 1.
    const double rightStep = std::max(1.0, NiceStep(std::max(rightMax, 4.0), 8));
    // Tops are rounded up to a whole step so the last tick lies at the end of the axis: 730 with a
    // step of 100 gives 800.
    const double tTop = std::ceil(std::max(tMax, 1.0) / tStep) * tStep;
    const double leftTop = std::ceil(std::max(leftMax, 10.0) / leftStep) * leftStep;
    const double rightTop = std::ceil(std::max(rightMax, 4.0) / rightStep) * rightStep;

    auto x = [&](double t) { return kLeft + t / tTop * kPlotW; };
    auto yLeft = [&](double v) { return kTop + kPlotH - v / leftTop * kPlotH; };
    auto yRight = [&](double v) { return kTop + kPlotH - v / rightTop * kPlotH; };
    const double zonesTop = std::max(zonesMax, 1.0);
    auto yOwn = [&](double v) { return kTop + kPlotH - v / zonesTop * kPlotH; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" viewBox=\"0 0 " << kWidth << " " << kHeight << "\" font-family=\"DejaVu Sans, sans-serif\" "
        << "font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";

    std::string title = "Aisles run";
    if (report.contains("summary")) {
        const json& sum = report["summary"];
        title += ": map " + Label(sum.value("map", 0)) + ", " + Label(std::round(sum.value("seconds", 0.0))) +
                 " s, " + Label(sum.value("coin", 0)) + " coins at the end";
    }
    svg << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">" << Escape(title)
        << "</text>\n";

    // Grid and axes.
    svg << "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    // The 1e-9 keeps the top line when repeated additions of the step end a hair above leftTop.
    for (double v = 0; v <= leftTop + 1e-9; v += leftStep)
        svg << "<line x1=\"" << kLeft << "\" y1=\"" << Num(yLeft(v)) << "\" x2=\"" << kLeft + kPlotW
            << "\" y2=\"" << Num(yLeft(v)) << "\"/>\n";
    svg << "</g>\n";
    svg << "<g stroke=\"#424242\" stroke-width=\"1\"><line x1=\"" << kLeft << "\" y1=\"" << kTop << "\" x2=\""
        << kLeft << "\" y2=\"" << kTop + kPlotH << "\"/><line x1=\"" << kLeft + kPlotW << "\" y1=\"" << kTop
        << "\" x2=\"" << kLeft + kPlotW << "\" y2=\"" << kTop + kPlotH << "\"/><line x1=\"" << kLeft
        << "\" y1=\"" << kTop + kPlotH << "\" x2=\"" << kLeft + kPlotW << "\" y2=\"" << kTop + kPlotH
        << "\"/></g>\n";
    svg << "<g fill=\"#424242\">\n";
    for (double t = 0; t <= tTop + 1e-9; t += tStep)
        svg << "<text x=\"" << Num(x(t)) << "\" y=\"" << kTop + kPlotH + 18 << "\" text-anchor=\"middle\">"
            << Label(t) << "</text>\n";
    for (double v = 0; v <= leftTop + 1e-9; v += leftStep)
        svg << "<text x=\"" << kLeft - 8 << "\" y=\"" << Num(yLeft(v) + 4) << "\" text-anchor=\"end\">"
            << Label(v) << "</text>\n";
    for (double v = 0; v <= rightTop + 1e-9; v += rightStep)
        svg << "<text x=\"" << kLeft + kPlotW + 8 << "\" y=\"" << Num(yRight(v) + 4) << "\">" << Label(v)
            << "</text>\n";
    svg << "<text x=\"" << kLeft + kPlotW / 2 << "\" y=\"" << kHeight - 14
        << "\" text-anchor=\"middle\">game time (s)</text>\n";
    svg << "<text transform=\"translate(20 " << kTop + kPlotH / 2
        << ") rotate(-90)\" text-anchor=\"middle\">coins</text>\n";
    svg << "<text transform=\"translate(" << kWidth - 20 << " " << kTop + kPlotH / 2
        << ") rotate(90)\" text-anchor=\"middle\">customers served</text>\n";
    svg << "</g>\n";

    // Purchases and restarts. A purchase's label runs down from the plot's top edge beside its
    // line, so it never reaches the title or the legend above the plot. One that would touch a
    // label already placed (their lines too close) starts below the lowest of those; one that finds
    // no room above the plot's bottom keeps only its price, or no text at all (its line stays).
    struct PlacedLabel {
        double x, top, bottom;
    };
    std::vector<PlacedLabel> placed;
    for (const json& p : purchases) {
        const double px = x(p.at("time").get<double>());
        svg << "<g class=\"purchase\"><line x1=\"" << Num(px) << "\" y1=\"" << kTop << "\" x2=\"" << Num(px)
            << "\" y2=\"" << kTop + kPlotH
            << "\" stroke=\"#8e24aa\" stroke-dasharray=\"4 3\" stroke-width=\"1\"/>";
        const std::string price = "(" + Label(p.value("price", 0)) + ")";
        const std::string full = p.value("zone", std::string()) + " " + price;
        // Beside the line on its right, or on its left where the right axis is too near.
        const double textX =
            px + kPurchaseLabelThick + 4 > kLeft + kPlotW ? px - 4 - kPurchaseLabelThick : px + 4;
        // The full text is tried first, then the price alone; the first that fits is recorded in
        // placed and ends the loop.
        for (const std::string* text : {&full, &price}) {
            const double length = PurchaseLabelLength(*text);
            // The highest start clear of every label near this line, found by stepping below each
            // one in the way until none is.
            double top = kTop + 4;
            // Each move can run into a label already passed over, so the scan repeats until
            // nothing moves. It ends because top only grows and a label once cleared is not hit
            // again. Two nearby labels of 10 characters, 64 px each, take y = 74 to 138 and 144 to
            // 208.
            for (bool moved = true; moved;) {
                moved = false;
                for (const PlacedLabel& other : placed)
                    if (std::fabs(other.x - textX) < kPurchaseLabelThick + 2 &&
                        other.top < top + length + 6 && top < other.bottom + 6) {
                        top = other.bottom + 6;
                        moved = true;
                    }
            }
            if (top + length > kTop + kPlotH - 4) continue;
            placed.push_back({textX, top, top + length});
            svg << "<text transform=\"translate(" << Num(textX) << " " << Num(top)
                << ") rotate(90)\" fill=\"#6a1b9a\" font-size=\"11\">" << Escape(*text) << "</text>";
            break;
        }
        svg << "</g>\n";
    }
    for (const json& r : restarts) {
        const double rx = x(r.get<double>());
        svg << "<g class=\"restart\"><line x1=\"" << Num(rx) << "\" y1=\"" << kTop << "\" x2=\"" << Num(rx)
            << "\" y2=\"" << kTop + kPlotH << "\" stroke=\"#e53935\" stroke-width=\"2\"/><text x=\""
            << Num(rx + 3) << "\" y=\"" << kTop + kPlotH - 6
            << "\" fill=\"#e53935\" font-size=\"11\">restart</text></g>\n";
    }

    // The series. Counts step at the moments the events happened (customers paying, zones bought),
    // not at the samples around them.
    const json customersAt = report.contains("customersServedAt") ? report["customersServedAt"] : empty;
    // Taken from the last sample, so the timeline is expected in time order.
    const double endTime = timeline.empty() ? 0 : timeline.back().at("time").get<double>();
    for (const Series& series : kSeries) {
        std::vector<std::pair<double, double>> points;
        const std::string field = series.field;
        // Starts at the first sample's count and adds one per event: from 0, payments at 12 and 30
        // give (12, 1) and (30, 2). The last point carries the line level to the final sample.
        if (field == "customersServed" && !timeline.empty()) {
            double count = timeline.front().at(series.field).get<double>();
            points.push_back({timeline.front().at("time").get<double>(), count});
            for (const json& t : customersAt) points.push_back({t.get<double>(), ++count});
            points.push_back({endTime, count});
        } else if (field == "zonesBought" && !timeline.empty()) {
            double count = timeline.front().at(series.field).get<double>();
            points.push_back({timeline.front().at("time").get<double>(), count});
            for (const json& p : purchases) points.push_back({p.at("time").get<double>(), ++count});
            // Ends at the higher of the counted and sampled values, so zones missing from
            // purchases still show in the final height.
            points.push_back({endTime, std::max(count, timeline.back().at(series.field).get<double>())});
        } else {
            for (const json& t : timeline)
                points.push_back({t.at("time").get<double>(), t.at(series.field).get<double>()});
        }
        svg << "<polyline class=\"" << series.field << "\" fill=\"none\" stroke=\"" << series.color
            << "\" stroke-width=\"2\" points=\"";
        bool first = true;
        double lastY = 0;
        for (auto [t, v] : points) {
            const double px = x(t);
            const double py = series.ownScale ? yOwn(v) : series.rightAxis ? yRight(v) : yLeft(v);
            // An extra point at the new time and the old height makes the line run level and then
            // jump. The first point has no earlier height.
            if (series.steps && !first) svg << Num(px) << "," << Num(lastY) << " ";
            svg << Num(px) << "," << Num(py) << " ";
            first = false;
            lastY = py;
        }
        svg << "\"/>\n";
    }

    // Legend.
    double lx = kLeft;
    for (const Series& series : kSeries) {
        std::string text = series.title;
        if (series.rightAxis) text += " (right)";
        if (series.ownScale) text += " (0 to " + Label(zonesTop) + ")";
        // lx then advances by the estimated text width: "customers served (right)" has 24
        // characters, so the next entry starts 18 + 172.8 + 22 = 212.8 px further on.
        svg << "<rect x=\"" << lx << "\" y=\"40\" width=\"14\" height=\"4\" fill=\"" << series.color << "\"/>"
            << "<text x=\"" << lx + 18 << "\" y=\"46\">" << Escape(text) << "</text>\n";
        // About 7.2 px a character at 12 px, and a gap before the next entry.
        lx += 18 + 7.2 * static_cast<double>(text.size()) + 22;
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace Aisles
