// Brings up the social, crash-and-analytics and analytics services once per run. Nothing in
// the game waits on them; the social service may pause the game while it covers the screen.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/services/SdkStandIns.h"

class AnalyticsBootstrap : public engine::Component {
  public:
    static engine::Ref<AnalyticsBootstrap> Instance;

    std::string analyticsKey;  // a build setting
    CrashAnalyticsSdk::DependencyStatus dependencyStatus =
        CrashAnalyticsSdk::DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;  // the crash-and-analytics settings have been applied

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AnalyticsBootstrap"; }

  private:
    void InitCrashAnalytics();
};
