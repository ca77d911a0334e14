#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Constants shared by the whole game: distances, speed scales, saved-data key names and
// resource prefixes. The shop and policy addresses are settings (assets/Settings/Urls),
// not literals, so they are read on first use.
class ConstDefine {
public:
    // How far from a track point a car may be and still pick that track up.
    static constexpr float LinePanelDistance = 3.0f;

    // Time scales of the speed types Spd_0 .. Spd_3.
    static constexpr float SPD_0 = 0.0f;
    static constexpr float SPD_1 = 1.0f;
    static constexpr float SPD_2 = 1.0f;
    static constexpr float SPD_3 = 5.0f;

    static constexpr uint8_t SCRATCH_ITEM_NUM = 3;
    static constexpr uint16_t MAX_STAGESHOWNUM = 999;

    static constexpr std::string_view SAVENAME_TOTAL_COIN = "TOTAL_COIN";
    static constexpr std::string_view SAVENAME_SCRATCHITEM = "SCRATCH_ITEM";
    static constexpr std::string_view SAVENAME_STAGE_NUM = "STAGE_NUM";
    static constexpr std::string_view SAVENAME_STAGE_SHOWNAME = "STAGE_SHOWNAME";
    static constexpr std::string_view SAVENAME_SHOWSCRATCHCNT = "SHOWSCRATCHCNT";
    static constexpr std::string_view SAVENAME_SKINDATA = "SKINDATA";
    static constexpr std::string_view SAVENAME_SELECT_SKIN_NUM = "SELECT_SKIN_NUM";
    static constexpr std::string_view SAVENAME_STORE_REVIEW = "STORE_REVIEW";
    static constexpr std::string_view SAVENAME_AGREE = "AGREE";
    // The daily puzzle: the day (days since 1970-01-01, UTC) of the last clear, the days in
    // a row cleared up to it, and the longest such run.
    static constexpr std::string_view SAVENAME_DAILY_LAST_CLEAR = "DAILY_LAST_CLEAR";
    static constexpr std::string_view SAVENAME_DAILY_STREAK = "DAILY_STREAK";
    static constexpr std::string_view SAVENAME_DAILY_BEST_STREAK = "DAILY_BEST_STREAK";

    // Each prefix is followed by the skin number written with three digits.
    static constexpr std::string_view SKIN_TRAIN2D_FILENAME = "Image/skin_chara_";
    static constexpr std::string_view SKIN_TRAIN3D_FILENAME = "Prefabs/MainGame/Models/Kisya/train_kisya_";
    static constexpr std::string_view SKIN_REAR3D_FILENAME = "Prefabs/MainGame/Models/Kamotu/kamotu_";

    // The resource holding the addresses below.
    static constexpr std::string_view URL_SETTINGS = "Settings/Urls";

    // Configured addresses; empty when the setting is absent.
    static const std::string& StoreUrl();
    static const std::string& TermsOfUseUrl();
    static const std::string& PrivacyPolicyUrl();

    // Forgets the addresses read so far (tests point the asset root elsewhere).
    static void ReloadUrls();
};
