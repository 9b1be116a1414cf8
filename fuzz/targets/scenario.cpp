// A scenario file.
#include "app/Scenario.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    // A ScenarioError is the expected answer to a malformed input; any other exception escapes.
    try {
        Aisles::ParseScenario(Fuzz::Text(data, size), "scenario.json", "/nonexistent/scenarios");
    } catch (const Aisles::ScenarioError&) {
    }
    return 0;
}
