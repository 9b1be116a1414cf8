#pragma once
// The widgets of car customers, the map car and the ATM: the order list over a parked car, the
// phone order screen ("GUI/PhoneOrderGUI") and its rows, the map car's fill ring, the ATM's ring
// with its reward, and the puff the player vanishes in when it drives to the next map.
#include <string_view>

#include "foundation/RecylableObject.h"
#include "platform/core/Template.h"

namespace CarTemplates {

inline constexpr std::string_view kCarOrderList = "UI/CarOrderList";    // UIMultiRequirement
inline constexpr std::string_view kCarOrderRow = "UI/CarOrderRow";      // CarRequirementItem
inline constexpr std::string_view kPhoneOrderRow = "UI/PhoneOrderRow";  // RequirementItem
inline constexpr std::string_view kMapCarRing = "UI/MapCarRing";        // ProgressUI
inline constexpr std::string_view kAtmRing = "UI/AtmRing";              // AtmProgressUI
inline constexpr std::string_view kDisappear = "FX/Disappear";          // DisappearPuff

// Every template above and the screen. Idempotent.
void RegisterAll();

}  // namespace CarTemplates

// A puff that grows and fades where the player vanished, then goes back to the pool.
class DisappearPuff : public RecylableObject {
public:
    void OnSpawn() override;
};
