// One object for the outside services' components.
#include "game/services/SdkStartup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/services/ADVideoCall.h"
#include "game/services/AdProvider.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/AnalyticsBootstrap.h"
#include "game/services/Net_http.h"
#include "game/services/SdkStandIns.h"

engine::GameObject* StartOutsideServices(engine::World& world) {
    // The telemetry queue listens before the first frame, when the save record may find a
    // first launch and the scene flow starts the session.
    Net_http::instance();
    const bool haveCall = world.FindObjectOfType<ADVideoCall>(true);
    const bool havePlay = world.FindObjectOfType<AdVideoPlay>(true);
    const bool haveAnalytics = world.FindObjectOfType<AnalyticsBootstrap>(true);
    if (haveCall && havePlay && haveAnalytics) return nullptr;
    engine::GameObject* object = world.CreateGameObject("SdkStartup");
    world.DontDestroyOnLoad(object);
    if (!haveCall) object->AddComponent<ADVideoCall>();
    if (!havePlay) object->AddComponent<AdVideoPlay>();
    if (!haveAnalytics) object->AddComponent<AnalyticsBootstrap>();
    return object;
}

void ResetOutsideServices() {
    ADVideoCall::Instance.reset();
    AdVideoPlay::ResetInstance();
    AnalyticsBootstrap::Instance.reset();
    AdProvider::Reset();
    SocialSdk::Reset();
}
