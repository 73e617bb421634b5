// The stand-in rewarded video's countdown.
#include "game/services/RewardedVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/services/AdProvider.h"

void RewardedVideoOverlay::OnEnable() {
    remaining = duration;
    finished_ = false;
    ShowRemaining();
}

void RewardedVideoOverlay::Update() {
    if (finished_) return;
    remaining -= static_cast<float>(engine::Time::unscaledDeltaTime());
    ShowRemaining();
    if (remaining > 0) return;
    finished_ = true;
    AdProvider::FinishRewardedVideo(true);
}

void RewardedVideoOverlay::Close() {
    if (finished_) return;
    finished_ = true;
    AdProvider::FinishRewardedVideo(false);
}

void RewardedVideoOverlay::ShowRemaining() {
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when time is up.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    if (engine::Text* text = countdownText.get()) text->text = std::to_string(seconds);
    if (engine::Image* fill = progressFill.get())
        fill->SetFillAmount(duration > 0 ? std::clamp(1 - remaining / duration, 0.0f, 1.0f) : 1.0f);
}
