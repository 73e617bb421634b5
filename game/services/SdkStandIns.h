// No-op stand-ins for the social, crash-and-analytics and analytics services the phone build
// starts. They keep the start-up flow's shape (initialise, report, configure) and only log, so
// the game runs the same with or without the real services.
#pragma once

#include <functional>
#include <string>

class SocialSdk {
  public:
    static bool IsInitialized() { return initialized_; }
    // Completes at once; the game is never covered, so onHideUnity is never called.
    static void Init(const std::function<void()>& onInitComplete,
                     const std::function<void(bool)>& onHideUnity);
    static void ActivateApp();
    static void Reset() { initialized_ = false; }

  private:
    static inline bool initialized_ = false;
};

class CrashAnalyticsSdk {
  public:
    enum class DependencyStatus { Available, UnavailableOther };
    // Calls back at once with the dependencies available.
    static void CheckAndFixDependencies(const std::function<void(DependencyStatus)>& continuation);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetUserId(const std::string& id);
    static void SetMinimumSessionDurationSeconds(int seconds);
    static void SetSessionTimeoutMinutes(int minutes);
};

class AnalyticsSdk {
  public:
    struct Builder {
        bool crashReporting = false;
        bool logEnabled = false;
        bool messaging = false;
        void Build(const std::string& key) const;
    };
    static void SetReportLocation(bool on);
    static void LogEvent(const std::string& name);
};
