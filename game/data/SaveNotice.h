// Tells the player when saving goes wrong, on whatever screen is showing: the short text popup
// ("UI/inforShow") on the current canvas. A notice posted before any canvas exists (a damaged
// store found at start-up) waits for the first one. Each text is shown once while it waits, and
// notices follow one another rather than piling up.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

class SaveNotice : public engine::Component {
  public:
    static constexpr const char* kWriteFailed = "存档失败：磁盘已满";
    static constexpr const char* kStoreRecovered = "存档损坏，已恢复可读部分";
    static constexpr const char* kNotKept = "存档无法写入，本次进度不会保存";
    static constexpr const char* kRolledBack = "最近的进度已丢失，已回到上次存档";
    static constexpr double kSecondsApart = 2.0;

    // Queues the (untranslated) text; creates the notice's holder in the current world if needed.
    static void Post(const std::string& text);
    // Forgets waiting notices; for a program (or test) that starts a new world.
    static void Reset();

    void Update() override;
    std::string TypeName() const override { return "SaveNotice"; }

  private:
    static std::vector<std::string>& Waiting();
    bool ShowOnCurrentCanvas(const std::string& text);
    double quietUntil_ = 0;
};
