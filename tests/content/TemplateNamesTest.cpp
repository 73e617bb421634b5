// Every registered template, built from code or from a prefab file, builds and names only
// sprites, effects and sounds that exist; the authored files load without a fault; and every
// model, sprite and effect a design table names exists.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "game/data/GameDate.h"
#include "tests/game/GameFixture.h"

namespace {

// Broken names are collected as text in a faults list and reported together at the end, so one run
// shows them all instead of stopping at the first. One test instantiates the paths the world knows
// and hands the built trees to CheckTree; the other builds nothing and looks up names composed
// from the hero, partner and stage rows. Both call RegisterContent first, because the lookups need
// the templates it registers.
class TemplateNames : public GameFixture {};

// Checks the components of g, then recurses into its children with the same list and template
// name. An empty sprite, preset or texture name counts as naming nothing and passes.
void CheckTree(engine::GameObject& g, const std::string& templ, std::vector<std::string>& faults) {
    for (const auto& c : g.components()) {
        if (auto* image = dynamic_cast<engine::Image*>(c.get());
            image && !image->sprite.empty() && !engine::SpriteAtlas::Has(image->sprite))
            faults.push_back(templ + ": " + g.name + " shows the missing sprite '" + image->sprite + "'");
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get())) {
            if (!ps->preset.empty() && !engine::ParticlePresets::Has(ps->preset))
                faults.push_back(templ + ": " + g.name + " plays the missing effect '" + ps->preset + "'");
            // Checked apart from the preset, so one particle system can add two faults, one for
            // its effect and one for its texture.
            if (!ps->params.texture.empty() && !engine::SpriteAtlas::Has(ps->params.texture))
                faults.push_back(templ + ": " + g.name + " draws the missing sprite '" + ps->params.texture +
                                 "'");
        }
        // A source that waits to be played passes without a clip; one that starts on waking must
        // already hold it.
        if (auto* source = dynamic_cast<engine::AudioSource*>(c.get());
            source && source->playOnAwake && !source->clip)
            faults.push_back(templ + ": " + g.name + " plays on waking but has no sound");
    }
    for (engine::Transform* child : g.transform->children()) CheckTree(*child->gameObject, templ, faults);
}

TEST_F(TemplateNames, EveryTemplateBuildsAndNamesWhatExists) {
    RegisterContent();
    for (const std::string& e : content::LoadErrors()) ADD_FAILURE() << e;
    // Built under an inactive holder, so no behaviour wakes and reaches for a scene.
    engine::GameObject* holder = world->CreateGameObject("holder");
    holder->SetActive(false);
    std::vector<std::string> faults;
    const auto paths = world->TemplatePaths();
    // With no paths the loop below would check nothing and the test would pass.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        engine::GameObject* made = world->Instantiate(path, holder->transform);
        if (!made) {
            // The remaining templates are still checked; the continue is needed because CheckTree
            // takes a reference to the built object.
            faults.push_back(path + ": builds nothing");
            continue;
        }
        CheckTree(*made, path, faults);
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(TemplateNames, EveryModelSpriteAndEffectATableNamesExists) {
    RegisterContent();
    GameDate& data = GameDate::Instance();
    data.LoadInfor();
    ASSERT_FALSE(data.heroManager.heroArray.empty());
    std::vector<std::string> faults;
    auto needTemplate = [&](const std::string& row, const std::string& path) {
        if (!world->HasTemplate(path))
            faults.push_back(row + " names the missing model or effect '" + path + "'");
    };
    auto needSprite = [&](const std::string& row, const std::string& sprite) {
        if (!engine::SpriteAtlas::Has(sprite))
            faults.push_back(row + " names the missing sprite '" + sprite + "'");
    };
    for (size_t i = 0; i < data.heroManager.heroArray.size(); ++i) {
        const Hero& h = data.heroManager.heroArray[i];
        // The index counts from zero, so a fault in the second hero reads heroArray[1].
        const std::string row = "Hero.json heroArray[" + std::to_string(i) + "]";
        needTemplate(row, "HeroModel/" + h.model);
        needSprite(row, "Heros/" + h.avatar);
    }
    for (size_t i = 0; i < data.partners.partnerArray.size(); ++i) {
        const Partner& p = data.partners.partnerArray[i];
        const std::string row = "Partners.json partnerArray[" + std::to_string(i) + "]";
        needTemplate(row, "friendModel/" + p.modelNum);
        needSprite(row, "friends/" + p.avatar);
    }
    for (size_t i = 0; i < data.stages.stageArray.size(); ++i) {
        const Stage& s = data.stages.stageArray[i];
        const std::string row = "Stages.json stageArray[" + std::to_string(i) + "]";
        needTemplate(row, "little/" + s.bornEffect);
        // The stage's chapter and picture are complete sprite names, while avatars get a folder in
        // front.
        needSprite(row, s.chapterId);
        needSprite(row, s.stagePic);
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
