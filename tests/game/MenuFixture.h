// A headless world with a saved record, the design tables, the menu panel templates and the
// stand-in advertising service: the panels are opened on a canvas and driven through their
// buttons. Bus messages and queued telemetry reports can be read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/MenuPanels.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/IMessage.h"
#include "game/core/SoundBank.h"
#include "game/core/cmessage_center.h"
#include "game/data/KeepString.h"
#include "game/services/AdProvider.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Net_http.h"
#include "game/services/SdkStartup.h"
#include "tests/game/GameFixture.h"

// Records every message the bus delivers.
class MessageRecorder : public FrameWork::IMessage {
  public:
    struct Seen {
        std::string type;
        glm::vec3 pos;
    };
    std::vector<Seen> seen;
    void message(const FrameWork::s_message& m) override {
        seen.push_back({std::string(m.m_type.str()), m.m_pos});
    }
    int Count(const std::string& type) const {
        int n = 0;
        for (const Seen& s : seen) n += s.type == type;
        return n;
    }
    const Seen* Last(const std::string& type) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
};

class MenuFixture : public GameFixture {
  protected:
    MenuFixture() {
        ResetOutsideServices();
        AdProvider::mode = AdProvider::Mode::Instant;
        for (FrameWork::SoundClip clip : FrameWork::kAllSoundClips)
            SoundBank::Register(
                clip, engine::AudioClip::Create(fmt::format("tone{}", FrameWork::ClipNumber(clip)), 1000, 1,
                                                std::vector<float>(1000, 0.1f)));
        Date record;
        record.newHandTeacherNum = 0;
        store->SetString(KeepString::keepStr, record.ToJson());
        GameDate::Instance();  // loads the record and the tables
        content::RegisterMenuPanels(*world);
        canvas = content::ui::MakeCanvas(*world, "Canvas");
        world->CreateGameObject("audio")->AddComponent<AudioManager>();
        FrameWork::cmessage_center::instance()->add_handle(&recorder);
        Frames(1);
    }
    ~MenuFixture() override {
        if (auto* bus = FrameWork::cmessage_center::existingInstance()) bus->remove_handle(&recorder);
        world.reset();
        ResetOutsideServices();
        AdProvider::mode = AdProvider::Mode::Available;
        SoundBank::Clear();
    }

    // Makes the advertising components and lets them start.
    AdVideoPlay& Ads() {
        AdVideoPlay* ads = AdVideoPlay::Instance();
        Frames(1);
        return *ads;
    }
    engine::GameObject* Open(const std::string& path) {
        engine::GameObject* panel = world->Instantiate(path, canvas->transform);
        Frames(1);
        return panel;
    }
    // The first object of that name in the whole world (active or not).
    engine::GameObject* Named(const std::string& name) const {
        engine::GameObject* found = nullptr;
        world->ForEachInHierarchy([&](engine::GameObject* g) {
            if (!found && g->name == name) found = g;
        });
        return found;
    }
    std::string TextOf(const std::string& name) const {
        engine::GameObject* g = Named(name);
        auto* text = g ? g->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text " + name + ">";
    }
    bool ActiveNamed(const std::string& name) const {
        engine::GameObject* g = Named(name);
        return g && g->activeInHierarchy();
    }
    // Clicks a button (as a tap would: nothing when hidden), then lets the bus deliver.
    void Tap(const std::string& name) {
        engine::GameObject* g = Named(name);
        ASSERT_NE(g, nullptr) << name;
        auto* button = g->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Press();
        Frames(2);
    }
    void AdvanceClock(double seconds) { clock.Advance(std::chrono::duration<double>(seconds)); }
    Date& date() { return GameDate::Instance().date; }

    engine::GameObject* canvas = nullptr;
    MessageRecorder recorder;
};
