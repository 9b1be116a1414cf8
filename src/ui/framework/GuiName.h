#pragma once
// The names of the screens: each is the template "GUI/<name>" the controller loads.
#include <string_view>

struct GuiName {
    static constexpr std::string_view GamePlay = "PlayGUI";  // the map's HUD; never opened by name
    static constexpr std::string_view Setting = "SettingGUI";
    static constexpr std::string_view Shop = "ShopGUI";
    static constexpr std::string_view Upgrade = "UpgradesGUI";
    static constexpr std::string_view PhoneOrder = "PhoneOrderGUI";
    static constexpr std::string_view MartIncome = "MartIncomeGUI";
    static constexpr std::string_view Loading = "LoadingGUI";
};
