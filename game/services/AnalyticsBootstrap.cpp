// Start-up of the outside social and analytics services.
#include "game/services/AnalyticsBootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "game/services/SdkSettings.h"

engine::Ref<AnalyticsBootstrap> AnalyticsBootstrap::Instance;

void AnalyticsBootstrap::Awake() {
    analyticsKey = SdkSettings::analyticsKey;
    // A later component leaves Instance alone and is not made persistent, but it still goes on to
    // the social step below.
    if (!Instance) {
        Instance = this;
        engine::DontDestroyOnLoad(gameObject);
    }
    // When the service is already up, only the activation is repeated, not the initialisation.
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    SocialSdk::Init(
        [] {
            // The callback receives no result, so success has to be asked for again here.
            if (SocialSdk::IsInitialized())
                SocialSdk::ActivateApp();
            else
                engine::Log::Warn("social: failed to initialise");
        },
        // The game stands still while the social service covers it.
        [](bool gameShown) { engine::Time::SetTimeScale(gameShown ? 1 : 0); });
}

void AnalyticsBootstrap::Start() {
    // The answer may arrive after this component is gone, so the callback holds a Ref and gives up
    // when it is null instead of using a stale pointer.
    CrashAnalyticsSdk::CheckAndFixDependencies([ref = engine::Ref<AnalyticsBootstrap>(this)](auto status) {
        AnalyticsBootstrap* self = ref.get();
        if (!self) return;
        self->dependencyStatus = status;
        if (status == CrashAnalyticsSdk::DependencyStatus::Available)
            self->InitCrashAnalytics();
        else
            engine::Log::Error("crash analytics: dependencies unavailable ({})", static_cast<int>(status));
    });
    // This part does not wait for the dependency check above. The options are set before Build,
    // and the "open" event is logged after it.
    AnalyticsSdk::Builder builder;
    builder.crashReporting = true;
    builder.logEnabled = true;
    builder.messaging = true;
    builder.Build(analyticsKey);
    AnalyticsSdk::SetReportLocation(true);
    AnalyticsSdk::LogEvent("open");
}

void AnalyticsBootstrap::InitCrashAnalytics() {
    CrashAnalyticsSdk::SetAnalyticsCollectionEnabled(true);
    CrashAnalyticsSdk::SetUserProperty("sign_up_method", "Google");
    CrashAnalyticsSdk::SetUserId(SdkSettings::analyticsUserId);
    CrashAnalyticsSdk::SetMinimumSessionDurationSeconds(10);
    CrashAnalyticsSdk::SetSessionTimeoutMinutes(30);
    // Set last, so true means that all the settings above have been applied.
    firebaseInitialized = true;
}

void AnalyticsBootstrap::OnDestroy() {
    // Only the registered component clears Instance; a duplicate leaves it in place.
    if (Instance.get() == this) Instance.reset();
}
