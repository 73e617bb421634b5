// The no-op outside services: each call leaves a log line and nothing else.
#include "game/services/SdkStandIns.h"

#include "engine/core/Log.h"

// Stands in for three outside services by logging what the game asks of them; nothing is sent. The
// only state is SocialSdk's initialized_, which Init sets and Reset clears. Callbacks run inside
// the call itself, so callers must be ready for them before it returns.
void SocialSdk::Init(const std::function<void()>& onInitComplete, const std::function<void(bool)>&) {
    initialized_ = true;
    engine::Log::Info("social: initialised");
    // The flag is already set here, so a callback that asks IsInitialized gets true.
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    engine::Log::Info("social: app activated");
}

void CrashAnalyticsSdk::CheckAndFixDependencies(const std::function<void(DependencyStatus)>& continuation) {
    // Reports Available each time and, unlike its neighbours, logs nothing.
    if (continuation) continuation(DependencyStatus::Available);
}

void CrashAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    engine::Log::Info("crash analytics: collection {}", enabled ? "on" : "off");
}

void CrashAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    engine::Log::Info("crash analytics: {} = {}", name, value);
}

void CrashAnalyticsSdk::SetUserId(const std::string& id) {
    // Logs the length only, which keeps the id itself out of the log.
    engine::Log::Info("crash analytics: user id of {} characters", id.size());
}

void CrashAnalyticsSdk::SetMinimumSessionDurationSeconds(int seconds) {
    engine::Log::Info("crash analytics: sessions from {} s", seconds);
}

void CrashAnalyticsSdk::SetSessionTimeoutMinutes(int minutes) {
    engine::Log::Info("crash analytics: session timeout {} min", minutes);
}

void AnalyticsSdk::Builder::Build(const std::string& key) const {
    engine::Log::Info("analytics: built (crash reports {}, key of {} characters)", crashReporting,
                      key.size());
}

void AnalyticsSdk::SetReportLocation(bool on) {
    engine::Log::Info("analytics: location {}", on ? "on" : "off");
}

void AnalyticsSdk::LogEvent(const std::string& name) {
    engine::Log::Info("analytics: event {}", name);
}
