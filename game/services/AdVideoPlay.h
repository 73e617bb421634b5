// What screens call for advertising. A screen sets the placement it asks for in adNum and
// calls PlayAdVideo; when the video has been watched to its end the placement's reward message
// is posted on the bus (the screen keeps what was asked for in its own fields) and the
// advertisement is reported. With advertising switched off by the packaged "ad.txt" every
// request is rewarded at once, and still reported. Interstitials are spaced at least two
// minutes of game time apart.
//
//     AdVideoPlay::Instance()->adNum = AdPlacement::UpThreeLv;
//     AdVideoPlay::Instance()->PlayAdVideo();   // later: "UpThreeLvAD" on the bus
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/MessageName.h"

// Rewarded-video placements: who asked, which decides the reward message and the position
// reported with the advertisement.
namespace AdPlacement {
inline constexpr int None = 0;
inline constexpr int Shop = 1;       // "adSuccessPlay", "shopUI"
inline constexpr int Friend = 2;     // "FriendUIAD", "FriendUI"
inline constexpr int GameOver = 3;   // "GameOverUIAD", "FS_" + the stage index
inline constexpr int Sign = 4;       // "SignAD", "SignUI"
inline constexpr int UpThreeLv = 5;  // "UpThreeLvAD", "StrengthUI"
inline constexpr int FlyGift = 6;    // "FlyGiftGive", "StrengthUI"
inline constexpr int NeedMore = 7;   // "GiveMoreThing", "shopUI"
}  // namespace AdPlacement

class AdVideoPlay : public engine::Component {
  public:
    static constexpr float kInterstitialSpacing = 120;  // seconds of game time

    // The live instance; created (persistent) on first use when the start-up scene has not
    // made one, so a screen can always ask. Null only when no world runs.
    static AdVideoPlay* Instance();
    // Forgets the instance; for a program (or test) that starts a new world.
    static void ResetInstance();

    int adNum = AdPlacement::None;           // the pending placement; 0 when none
    float adInsTime = kInterstitialSpacing;  // game time since the last interstitial
    bool adOpen = true;                      // "ad.txt" leaves advertising on
    bool isGoogle = true;                    // the device has its app store

    // Shows a rewarded video for adNum (or pays at once with advertising off). With no video
    // to show, the player is told to wait ("请稍等！") and adNum stays set.
    void PlayAdVideo();
    // Pays the pending placement: clears adNum, posts its reward message, reports the video.
    // Nothing happens when no placement is pending.
    void PlaySuccess();
    // Shows an interstitial when advertising is on, one is ready and the last was more than
    // two minutes of game time ago. Only one that was shown is reported ("Full") and restarts
    // the two minutes.
    void PlayInsAdVideo();
    void PlayInsTimeToZero() { adInsTime = 0; }
    // Asks the service to have an interstitial ready (the main menu does it when it starts).
    void LoadInterstitial();

    // The reported position of a placement (empty for an unknown one).
    static std::string ReportPosition(int placement);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AdVideoPlay"; }

  private:
    // Reads the packaged switch: its third character is a digit, 0 switches advertising off.
    void ReadAdSwitch();

    static inline engine::Ref<AdVideoPlay> instance_;
};
