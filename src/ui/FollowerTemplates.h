#pragma once
// The world-following widgets spawned on the HUD's follower layer: a buy zone's price tag, a
// container's fill count, a customer's order bubble and a character's emoji bubble. Sizes are in
// the HUD's reference units (720 x 1280), large enough to read on a phone.
#include <string_view>

namespace FollowerTemplates {

inline constexpr std::string_view kPriceLabel = "UI/PriceLabel";    // RequirementUI: coin and amount
inline constexpr std::string_view kFillLabel = "UI/FillLabel";      // RequirementUI: icon and "n/m"
inline constexpr std::string_view kOrderBubble = "UI/OrderBubble";  // RequirementUI in a speech bubble
inline constexpr std::string_view kEmojiBubble = "UI/EmojiBubble";  // EmojiUI

// Idempotent.
void RegisterAll();

}  // namespace FollowerTemplates
