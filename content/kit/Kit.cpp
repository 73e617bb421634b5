// Registers everything the kit makes, models first so the portraits can take their colours.
#include "content/kit/Kit.h"

#include "content/Content.h"
#include "content/kit/Effects.h"
#include "content/kit/KitShowcase.h"
#include "content/kit/ModelLibrary.h"
#include "content/kit/Sounds.h"
#include "content/kit/Sprites.h"
#include "content/scenes/StageManifest.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "game/core/SoundBank.h"

namespace content::kit {

void Register(engine::World& world) {
    auto models = RegisterModels(world);
    // Sprites, sounds and presets live in process-wide registries: register them once, and
    // again only if something cleared them. Sprites are drawn and sounds synthesized only when
    // a renderer or an audio device first needs them.
    if (!engine::SpriteAtlas::Has("coin")) RegisterSprites();
    RegisterChapterArt(ReadStageManifest(world.services().assets).chapterPictures);
    if (!SoundBank::Get(FrameWork::SoundClip::Click)) RegisterSounds();
    if (!engine::ParticlePresets::Has("bornEffect"))
        for (std::string& error : RegisterEffects(world.services().assets)) ReportLoadError(std::move(error));
    // Prefabs name sounds by clip number and animator controllers by model kind.
    engine::ComponentRegistry::SetClipResolver(
        [](const std::string& name) -> std::shared_ptr<engine::AudioClip> {
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 6)
                return nullptr;
            return SoundBank::Get(static_cast<FrameWork::SoundClip>(std::stoi(name)));  // null when unknown
        });
    engine::ComponentRegistry::SetControllerResolver(
        [](const std::string& name) -> std::shared_ptr<const engine::AnimatorController> {
            static const std::pair<const char*, ModelKind> kinds[] = {{"hero", ModelKind::Hero},
                                                                      {"partner", ModelKind::Partner},
                                                                      {"enemy", ModelKind::Enemy},
                                                                      {"boss", ModelKind::Boss}};
            for (auto& [kindName, kind] : kinds)
                if (name == kindName) return ControllerFor(kind);
            return nullptr;
        });
    RegisterShowcase(world);
    engine::Log::Info("content kit: {} models", models.size());
}

}  // namespace content::kit
