#pragma once
// Dates as round-trip text ("O"): 2025-03-01T10:00:00.1234567+02:00 for local instants (with the
// local offset), ...Z for UTC ones and no suffix for unspecified ones. Stored dates of the ad
// manager and the analytics lines use it.
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

namespace Engine::DateTimeText {

std::string FormatRoundTrip(const DateTime& value);

// Reads the round-trip form (1 to 7 fraction digits, or none). Text with a zone (Z or an offset)
// becomes a local instant, text without one an unspecified instant, as a culture-free parse
// does. False, leaving `out` alone, for anything else.
bool TryParseRoundTrip(std::string_view text, DateTime& out);

}  // namespace Engine::DateTimeText
