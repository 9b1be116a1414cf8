// Dates kept in the store: the round-trip text of the ad manager's dates and the JSON record of
// the map rewards' collection times, each read as the game reads it from the store.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/core/DateTimeText.h"
#include "platform/store/PlayerPrefs.h"
#include "state/SaveStoreExtension.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    const std::string text = Fuzz::Text(data, size);
    Engine::DateTime parsed;
    if (Engine::DateTimeText::TryParseRoundTrip(text, parsed)) {
        // The text written for a date read back must read back as that date.
        Engine::DateTime again;
        if (!Engine::DateTimeText::TryParseRoundTrip(Engine::DateTimeText::FormatRoundTrip(parsed), again) ||
            again.ToBinary() != parsed.ToBinary())
            std::abort();
    }
    Engine::PlayerPrefs::SetString("FUZZ_DATE", text);
    const Engine::DateTime fallback;
    const Engine::DateTime stored = SaveStoreExtension::GetDateTime("FUZZ_DATE", fallback);
    Engine::DateTimeText::FormatRoundTrip(stored);
    return 0;
}
