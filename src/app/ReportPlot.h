#pragma once
// The run report's picture: an SVG line chart over game time of the purse and the money
// collected (left axis, coins) and of customers served and zones bought (right axis, counts),
// with a dashed line and the zone's name at every purchase and a mark at every restart.
#include <nlohmann/json.hpp>
#include <string>

namespace Aisles {

// `report` is RunRecorder::ToJson's form.
std::string RenderReportSvg(const nlohmann::ordered_json& report);

// A round axis step (1, 2 or 5 times a power of ten) that splits 0..maxValue into at most
// `maxTicks` steps.
double NiceStep(double maxValue, int maxTicks);

}  // namespace Aisles
