// Identifiers of the outside services, settings of the build: a build may pass its own with
// -DRINGFIRE_AD_APP_KEY=... and friends; these defaults are the game's registered values.
#pragma once

#ifndef RINGFIRE_AD_APP_KEY
#define RINGFIRE_AD_APP_KEY "7a19d0e4"
#endif
#ifndef RINGFIRE_ANALYTICS_KEY
#define RINGFIRE_ANALYTICS_KEY "PXMQ4TLRA8NVCBEDS2UK"
#endif
#ifndef RINGFIRE_ANALYTICS_USER_ID
#define RINGFIRE_ANALYTICS_USER_ID "uber_user_510"
#endif

namespace SdkSettings {
// The advertising service's application key.
inline constexpr const char* adAppKey = RINGFIRE_AD_APP_KEY;
// The analytics service's key.
inline constexpr const char* analyticsKey = RINGFIRE_ANALYTICS_KEY;
// The user id given to the crash-and-analytics service.
inline constexpr const char* analyticsUserId = RINGFIRE_ANALYTICS_USER_ID;
// Where the packaged advertising switch lies among the assets.
inline constexpr const char* adSwitchFile = "StreamingAssets/ad.txt";
}  // namespace SdkSettings
