// The kind tables: a new special group or gun is data only (a fixture assets folder gets one
// and plays it), an id without its kind stops the start, and the tables' own rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/FightManager.h"
#include "game/battle/enemies/SpecialEnemy.h"
#include "game/battle/player/BattlePause.h"
#include "game/battle/player/FightTeacher.h"
#include "game/battle/player/Gun.h"
#include "game/core/MessageNames.h"
#include "game/core/SceneNames.h"
#include "game/core/SoundManager.h"
#include "game/data/DesignTable.h"
#include "game/data/KindTables.h"
#include "game/ui/StageChoosePanel.h"
#include "tests/game/MenuFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// A copy of the packaged assets in a folder of its own, which a test edits as a designer
// would before the game reads it.
class FixtureAssets {
  public:
    // mkdtemp fills in the X's inside the buffer it is given, so the pattern has to be a writable
    // string and not a literal or a temporary.
    FixtureAssets() {
        std::string pattern = (fs::temp_directory_path() / "ringfire-kinds-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        // The target folder exists already, so the contents of the source folder land directly in
        // it; the recursive option brings the subfolders along.
        fs::copy(RINGFIRE_SOURCE_ASSETS, root_, fs::copy_options::recursive);
    }
    ~FixtureAssets() {
        // The overload with an error code keeps a failed removal from throwing out of a
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Gives a fresh copy on each call, with the keys in file order; editing it changes nothing on
    // disk until Write. A file that is missing or not JSON makes parse throw, which fails the
    // test.
    ordered_json Read(const std::string& file) const {
        std::ifstream in(root_ / file);
        return ordered_json::parse(in);
    }
    void Write(const std::string& file, const ordered_json& json) const {
        // An output stream makes no folders, so they are created first; folders that exist already
        // are left alone.
        fs::create_directories((root_ / file).parent_path());
        // The stream is a temporary that closes at the end of the statement, so a Read straight
        // after a Write sees the whole file.
        std::ofstream(root_ / file) << json.dump(1);
    }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

// A test works in a fixed order: edit the folder, switch to it with UseFixtureAssets, load the
// tables, then open a battle or a panel. Edits made after the load are not in the tables the game
// holds.
class KindTablesTest : public MenuFixture {
  protected:
    // The game reads the fixture folder from here on.
    void UseFixtureAssets() { assets = platform::FolderAssetSource(folder.root()); }
    // For tests that expect good tables, since any load error fails here. A test that wants the
    // error calls LoadInfor itself and reads loadError.
    void LoadTables() {
        GameDate::Instance().LoadInfor();
        ASSERT_EQ(GameDate::loadError(), "");
    }
    // May be called repeatedly in one test, each call loading the scene anew. The two frames run
    // before the manager is looked for, and callers may use FightManager::Instance afterwards.
    void OpenBattle() {
        RegisterContent();
        world->LoadScene("fight1");
        Frames(2);
        ASSERT_NE(FightManager::Instance.get(), nullptr);
    }
    // Groups that exist but are switched off, or sit under a parent that is, do not count; a group
    // shows up here only once it is active in the scene.
    std::vector<SpecialEnemy*> ActiveGroups() const {
        std::vector<SpecialEnemy*> out;
        for (SpecialEnemy* s : world->FindObjectsOfType<SpecialEnemy>())
            if (s->gameObject->activeInHierarchy()) out.push_back(s);
        return out;
    }
    // The first stage holds only what a test gives it.
    void FirstStage(const std::function<void(ordered_json&)>& edit) {
        // The edit gets a reference to the first row and changes it in place, so a field the test
        // does not set keeps its packaged value. Further rows stay as they were.
        ordered_json stages = folder.Read("Configs/Stages.json");
        edit(stages["stageArray"][0]);
        folder.Write("Configs/Stages.json", stages);
    }
    // Appends a row to a kind table of the fixture folder.
    void AddKind(const std::string& file, const char* array, ordered_json row) {
        // The packaged rows stay and the new one goes last. The key must be the table's own array
        // name: a wrong one would quietly make a new array beside it, because the JSON library
        // turns a missing entry into a list on push_back.
        ordered_json table = folder.Read(file);
        table[array].push_back(std::move(row));
        folder.Write(file, table);
    }
    // The clip comes as a number because that is how the kind tables write it. A source found for
    // the clip counts as playing, none as stopped.
    bool Looping(int clip) const {
        return FrameWork::SoundManager::instance()->GetClipSource(
                   SoundBank::Get(static_cast<FrameWork::SoundClip>(clip))) != nullptr;
    }

    // The test framework builds a new fixture object for each test, so each one starts from an
    // unedited copy and no edit reaches the next.
    FixtureAssets folder;
};

// A group of three released on the ring, each member with a third of its hit points. Its
// member is a template of its own: a quicker walker on an existing model.
void AddTrio(const FixtureAssets& folder) {
    // The member starts as a copy of an existing one, so it keeps the other components and the
    // model; only the name and speed below differ.
    ordered_json member = folder.Read("prefabs/little/enemy101Member.json");
    for (auto& component : member["components"])
        if (component["type"] == "EnemyMove") {
            component["enemyName"] = "enemy105Member";
            component["enemySpeed"] = 3;
        }
    folder.Write("prefabs/little/enemy105Member.json", member);
    // The nested braces matter: "components" becomes a list with one object in it, having the keys
    // "type" and "enemyMoves". With one pair fewer it would be a plain object.
    ordered_json group = {{"components", {{{"type", "SpecialEnemy"}, {"enemyMoves", ordered_json::array()}}}},
                          {"children", ordered_json::array()}};
    for (int i = 0; i < 3; ++i) {
        // The same name goes into enemyMoves and onto the child, which is how the component's list
        // refers to the children. The three stand at x = -2, 0 and 2.
        const std::string name = "enemy105_" + std::to_string(i);
        group["components"][0]["enemyMoves"].push_back(name);
        group["children"].push_back(
            {{"name", name}, {"template", "little/enemy105Member"}, {"position", {2 * i - 2, 0, 0}}});
    }
    folder.Write("prefabs/little/enemy105.json", group);
    // The new files are also entered in the prefab index, beside the packaged ones.
    ordered_json index = folder.Read("prefabs/index.json");
    for (const char* file : {"little/enemy105Member.json", "little/enemy105.json"})
        index["prefabs"].push_back(file);
    folder.Write("prefabs/index.json", index);
}

// Follows one group from the table to the win: the row gives its templates and hit point share,
// the stage row says that it appears, and the battle counts, releases and ends on it. No C++ type
// is added for it.
TEST_F(KindTablesTest, ANewSpecialGroupIsDataOnlyAndPlaysToTheEndOfItsStage) {
    AddTrio(folder);
    AddKind("kinds/specials.json", "specialArray",
            {{"id", 105},
             {"poolKey", "enemy105"},
             {"templatePath", "little/enemy105"},
             {"memberTemplate", "little/enemy105Member"},
             {"hpShare", 3},
             {"placement", "ring"}});
    // With no ordinary enemies and no boss, the battle's total can come only from the group. The
    // three special lists belong together by position, so each gets one entry for the one group.
    FirstStage([](ordered_json& stage) {
        stage["enemyNum"] = 0;
        stage["bossId"] = 0;
        stage["specialId"] = {105};
        stage["specialAppear"] = {1000};
        stage["specialHp"] = {300};
    });
    UseFixtureAssets();
    LoadTables();
    // Asked before any battle is open, so no living group could have supplied the number.
    EXPECT_EQ(FightManager::SpecialMembers(105), 3) << "counted from the template";
    OpenBattle();
    // 0 ordinary enemies, no boss and 3 members: the group counts by its members and not as one.
    EXPECT_EQ(FightManager::Instance->totalEnemyNum, 3);
    // Waits at most 1800 frames. The assert stops the test if nothing appeared, which front() on
    // the next line relies on.
    ASSERT_GT(FramesUntil([&] { return !ActiveGroups().empty(); }, 60 * 30), 0) << "the group is released";
    SpecialEnemy* group = ActiveGroups().front();
    ASSERT_EQ(group->enemyMoves.size(), 3u);
    // The stage gives the group 300 hit points and the row's hpShare is 3, so each member has 300
    // / 3 = 100. The speed of 3 is the one AddTrio wrote.
    for (auto& member : group->enemyMoves) {
        EXPECT_EQ(member->HP, 100);
        EXPECT_EQ(member->enemySpeed, 3) << "its own member";
    }
    // Measures the distance from the world's origin, so the check holds whatever angle the group
    // was released at.
    EXPECT_NEAR(glm::length(group->transform->position()), 12.0f, 0.01f) << "on the spawn ring";
    // The message is posted directly instead of shooting the three, so what is checked here is the
    // battle's answer to it: endState 2 within 300 frames.
    FrameWork::cmessage_center::Post(FrameWork::msg::enemyAllDead);
    ASSERT_GT(FramesUntil([] { return Sys::Instance().endState == 2; }, 60 * 5), 0)
        << "killing the three wins";
}

// Each part first shows that the loop is playing and then that it has stopped; without the first
// check a gun that never made a sound would pass.
TEST_F(KindTablesTest, ANewGunIsDataOnlyAndItsLoopStopsAtEveryEndOfABattleAndOfTheTutorial) {
    constexpr int kNewGun = 7;
    constexpr int kItsLoop = FrameWork::ClipNumber(FrameWork::SoundClip::Coin);  // any clip loops
    // The bullet must be a tag of the gun table's bulletArray, and bulletSon is one the packaged
    // table has. The loop is written as a clip number, the same one Looping is asked for.
    AddKind("kinds/guns.json", "gunArray",
            {{"id", kNewGun},
             {"bulletTemplate", "little/bulletFather{bullets}"},
             {"bullet", "bulletSon"},
             {"muzzleEffect", "little/雷电枪"},
             {"loopSound", kItsLoop}});
    ordered_json heroes = folder.Read("Configs/Hero.json");
    // Every hero gets the new gun, so the test does not depend on which hero is the chosen one.
    for (auto& hero : heroes["heroArray"]) hero["attackType"] = kNewGun;
    folder.Write("Configs/Hero.json", heroes);
    UseFixtureAssets();
    LoadTables();

    // Each way a battle ends: the last counted enemy dies, a zombie reaches the gunner, or the
    // player quits from the pause panel.
    struct End {
        const char* how;
        int endState;
        std::function<void()> make;
    };
    // A win is endState 2; a defeat and a quit both give 1, so the two differ only in what brings
    // them about.
    const End ends[] = {
        {"won", 2,
         [] {
             // The count is filled up before the message goes out, so that this one death is
             // handled as the last. Posted first, it would find enemies still to come.
             Sys::Instance().deadEnemyNum = FightManager::Instance->totalEnemyNum;
             FrameWork::cmessage_center::Post(FrameWork::msg::enemyDead);
         }},
        {"lost", 1, [] { FrameWork::cmessage_center::Post(FrameWork::msg::gameFailed); }},
        {"quit", 1,
         [this] {
             // An assert inside a lambda leaves only the lambda; it is here so that a missing
             // pause panel is reported and not dereferenced.
             BattlePause* pause = world->FindObjectOfType<BattlePause>();
             ASSERT_NE(pause, nullptr);
             pause->Pause();
             pause->QuitConfirm();
         }},
    };
    for (const End& end : ends) {
        // The scene is loaded again for each ending, so the gun is looked up again too and no
        // pointer is kept from the round before.
        OpenBattle();
        Gun* gun = world->FindObjectOfType<Gun>();
        ASSERT_NE(gun, nullptr);
        // The gun is given up to 600 frames to become ready; the loop is expected only from then
        // on.
        ASSERT_GT(FramesUntil([&] { return gun->canAttack; }, 60 * 10), 0) << end.how;
        EXPECT_EQ(gun->attackType, kNewGun);
        EXPECT_TRUE(Looping(kItsLoop)) << end.how << ": the new gun's loop plays while it fires";
        end.make();
        // Both must hold in the same frame: the battle has ended in the expected way and the clip
        // has no source any more.
        ASSERT_GT(FramesUntil([&] { return Sys::Instance().endState == end.endState && !Looping(kItsLoop); },
                              60 * 10),
                  0)
            << end.how << ": the battle's end stops the loop";
        // Sys is shared by the rounds. The lost round leaves 1 here, which is also what the quit
        // round waits for, so without the reset half of that wait would be met before anything was
        // quit.
        Sys::Instance().endState = 0;
    }

    // The tutorial: a zombie reaching the gunner opens it again, and its grenade ends it.
    date().newHandTeacherNum = 4;  // the tutorial's shooting step hands the gunner a gun of its own
    // The step is stored in the record before the tutorial scene is loaded, here and again for the
    // grenade step below.
    GameDate::Instance().SaveInfor();
    world->LoadScene(FrameWork::scene::teacher.copy());
    Frames(2);
    // The message carries no gun with it, so the new kind has to be in Sys before it is posted.
    Sys::Instance().attackType = kNewGun;
    FrameWork::cmessage_center::Post(FrameWork::msg::gunChangeType);
    Frames(2);
    EXPECT_TRUE(Looping(kItsLoop));
    FrameWork::cmessage_center::Post(FrameWork::msg::gameFailed);
    Frames(2);
    EXPECT_FALSE(Looping(kItsLoop)) << "leaving the tutorial stops the loop";

    date().newHandTeacherNum = 5;  // the grenade step, with the hero's own gun
    GameDate::Instance().SaveInfor();
    world->LoadScene(FrameWork::scene::teacher.copy());
    Frames(2);
    // Nothing is posted this time: the gun comes from the hero rows edited above, and the test
    // only waits for it to be heard.
    ASSERT_GT(FramesUntil([&] { return Looping(kItsLoop); }, 60 * 10), 0) << "the hero's gun fires";
    FightTeacher* teacher = world->FindObjectOfType<FightTeacher>();
    ASSERT_NE(teacher, nullptr);
    // The button is tested for null before it is asked whether it is active, since the condition
    // runs on every frame of the wait.
    ASSERT_GT(FramesUntil([&] { return teacher->handBoomButton && teacher->handBoomButton->activeSelf(); },
                          60 * 10),
              0);
    // Calls the handler itself and not the button, then waits up to 300 frames for another scene
    // to become active before the loop is checked.
    teacher->HandBoom();
    ASSERT_GT(FramesUntil([&] { return ActiveScene() != FrameWork::scene::teacher.name; }, 60 * 5), 0);
    EXPECT_FALSE(Looping(kItsLoop)) << "the tutorial's end stops the loop";
}

// Most of the test hands edited tables straight to CheckKindIds, which returns a message, or an
// empty string when all is well. The last part sends one bad id through the files and LoadInfor,
// to show that the start uses the same check.
TEST_F(KindTablesTest, AnIdWithoutItsKindStopsTheStart) {
    struct Case {
        const char* what;
        std::function<void(ordered_json& stage, ordered_json& hero)> edit;
        const char* mentions;
    };
    // Each case breaks one reference. The mention is searched for as part of the message, so it
    // pins the file, the row and the field without needing the full wording.
    const Case cases[] = {
        {"special",
         [](ordered_json& s, ordered_json&) {
             s["specialId"] = {105}, s["specialAppear"] = {1}, s["specialHp"] = {1};
         },
         "Configs/Stages.json: stageArray[0].specialId: 105 has no entry in kinds/specials.json"},
        {"boss", [](ordered_json& s, ordered_json&) { s["bossId"] = 1005; },
         "Configs/Stages.json: stageArray[0].bossId: 1005 is no boss"},
        {"summoned", [](ordered_json& s, ordered_json&) { s["bossId"] = 1004; },
         "stageArray[0].bossId: 1004 is no boss"},
        {"gun", [](ordered_json&, ordered_json& h) { h["attackType"] = 9; },
         "Configs/Hero.json: heroArray[0].attackType: 9 is no gun of kinds/guns.json"},
        {"partner", [](ordered_json&, ordered_json& h) { h["partnerAttackType"] = 6; },
         "Configs/Partners.json: partnerArray[0].attackType: 6 is no attack kind of kinds/partners.json"},
    };
    for (const Case& c : cases) {
        // The tables are loaded anew for each case, so a broken id from one case cannot be what
        // the next one reports.
        Stages stages = *game::LoadTable<Stages>(assets).value;
        HeroManager heroes = *game::LoadTable<HeroManager>(assets).value;
        Partners partners = *game::LoadTable<Partners>(assets).value;
        // Both start empty, so a key being present tells that the case set it. The partner case
        // borrows the hero object for a key of its own, which is passed on to the first partner
        // row below.
        ordered_json stage = ordered_json::object(), hero = ordered_json::object();
        c.edit(stage, hero);
        if (stage.contains("specialId"))
            stages.stageArray[0].specialId = stage["specialId"].get<std::vector<int>>();
        if (stage.contains("bossId")) stages.stageArray[0].bossId = stage["bossId"];
        if (hero.contains("attackType")) heroes.heroArray[0].attackType = hero["attackType"];
        if (hero.contains("partnerAttackType"))
            partners.partnerArray[0].attackType = hero["partnerAttackType"];
        const std::string error = game::CheckKindIds(stages, heroes, partners, GameDate::Instance().kinds);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << " -> " << error;
    }
    // A hero of kind 0 or 4 has no gun and needs no row: it fires nothing.
    for (int unarmed : {0, 4}) {
        // The expected result is the empty string, so this also shows that the packaged stages,
        // heroes and partners agree with the kind tables.
        HeroManager heroes = *game::LoadTable<HeroManager>(assets).value;
        heroes.heroArray[0].attackType = unarmed;
        EXPECT_EQ(game::CheckKindIds(*game::LoadTable<Stages>(assets).value, heroes,
                                     *game::LoadTable<Partners>(assets).value, GameDate::Instance().kinds),
                  "")
            << unarmed;
    }
    // A partner's shot hits as a bullet kind of the gun table.
    KindTableSet kinds = GameDate::Instance().kinds;
    // The set was copied by value above, so this edit does not touch the tables the game holds.
    kinds.partners.partnerKindArray[0].bullet = "arrow";
    EXPECT_NE(game::CheckKindIds(*game::LoadTable<Stages>(assets).value,
                                 *game::LoadTable<HeroManager>(assets).value,
                                 *game::LoadTable<Partners>(assets).value, kinds)
                  .find("kinds/partners.json: partnerKindArray[0].bullet: \"arrow\" is no bullet kind of "
                        "kinds/guns.json"),
              std::string::npos);
    // Through the start itself: the stage naming a group nobody wrote down stops it.
    FirstStage([](ordered_json& stage) {
        // The id is the one AddTrio's test uses, but here no row for it is added to the specials
        // table.
        stage["specialId"] = {105};
        stage["specialAppear"] = {1000};
        stage["specialHp"] = {300};
    });
    UseFixtureAssets();
    // Called directly, because LoadTables would fail the test on the very error that is wanted.
    GameDate::Instance().LoadInfor();
    EXPECT_NE(GameDate::loadError().find("specialId: 105 has no entry"), std::string::npos)
        << GameDate::loadError();
}

// These are the rules a table can be held to without looking at the stages or heroes. They are
// checked on small texts parsed from memory, each breaking one rule.
TEST_F(KindTablesTest, TheTablesOwnRulesAreCheckedWhenTheyLoad) {
    struct Case {
        std::string text;
        const char* mentions;
    };
    // The part the rows share, without id and braces. Each case puts its id before it and, where
    // needed, one more field after it.
    const std::string row = R"("poolKey":"p","templatePath":"little/enemy101","memberTemplate":"m")";
    // A repeated id is reported at the second row, hence index 1. The other cases give an unknown
    // placement, a share of 0, and a row lacking templatePath, which is why that one does not use
    // the shared part.
    const Case cases[] = {
        {R"({"specialArray":[{"id":101,)" + row + R"(},{"id":101,)" + row + "}]}",
         "specialArray[1].id: 101 is written twice"},
        {R"({"specialArray":[{"id":101,)" + row + R"(,"placement":"left"}]})", "specialArray[0].placement"},
        {R"({"specialArray":[{"id":101,)" + row + R"(,"hpShare":0}]})", "specialArray[0].hpShare"},
        {R"({"specialArray":[{"id":101,"poolKey":"p","memberTemplate":"m"}]})",
         "specialArray[0].templatePath"},
    };
    for (const Case& c : cases) {
        auto result = game::ParseTable<SpecialKinds>(c.text, "kinds/specials.json");
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.text << " -> " << result.error;
    }
    // A good bullet list for the first two gun cases, so that the gun row is the only thing wrong
    // in them. The other two write a list of their own.
    const std::string bullets =
        R"("bulletArray":[{"tag":"bulletSon","hitSound":4,"hitEffect":"h","deathEffect":"d"}])";
    // A gun's bullet must be one of the table's tags, a chainReach asks for a chainEffect too, a
    // tag may stand only once, and a hitSound must be the number of a clip.
    const Case gunCases[] = {
        {R"({"gunArray":[{"id":1,"bulletTemplate":"b","bullet":"arrow"}],)" + bullets + "}",
         "gunArray[0].bullet: \"arrow\" is no bullet kind"},
        {R"({"gunArray":[{"id":1,"bulletTemplate":"b","bullet":"bulletSon","chainReach":6}],)" + bullets +
             "}",
         "gunArray[0].chainEffect"},
        {R"({"gunArray":[{"id":1,"bulletTemplate":"b","bullet":"bulletSon"}],"bulletArray":[)"
         R"({"tag":"bulletSon","hitEffect":"h","deathEffect":"d"},{"tag":"bulletSon","hitEffect":"h","deathEffect":"d"}]})",
         "bulletArray[1].tag: \"bulletSon\" is written twice"},
        {R"({"gunArray":[{"id":1,"bulletTemplate":"b","bullet":"bulletSon"}],"bulletArray":[)"
         R"({"tag":"bulletSon","hitSound":99,"hitEffect":"h","deathEffect":"d"}]})",
         "bulletArray[0].hitSound: 99 is no sound clip"},
    };
    for (const Case& c : gunCases) {
        auto result = game::ParseTable<GunKinds>(c.text, "kinds/guns.json");
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.text << " -> " << result.error;
    }
    // Both looks of a group must hold as many members: the battle counts it before it picks one.
    auto table =
        game::ParseTable<SpecialKinds>(R"({"specialArray":[{"id":103,)" + row +
                                           R"(,"otherTemplatePath":"little/enemy102","otherFromRoll":6}]})",
                                       "t");
    // Parsing accepts the row, because the two templates are only names at that point. The
    // mismatch shows when CountMembers is given the assets and counts both.
    ASSERT_TRUE(table.Ok()) << table.error;
    EXPECT_NE(
        table.value->CountMembers(assets).find("little/enemy101 has 9 members but little/enemy102 has 14"),
        std::string::npos);
}

}  // namespace

namespace {

// Seventy stages fill seven chapters; sixty-five leave the seventh half full, and it is drawn
// all the same, with its five stages and no empty places.
TEST_F(KindTablesTest, EveryChapterOfALongerTableIsDrawnAndEveryStageReachable) {
    // Read once before the loop, which overwrites the same file in the folder; each round
    // therefore extends the packaged table and not the result of the round before.
    const ordered_json packaged = folder.Read("Configs/Stages.json");
    // The rows added below assume that the packaged table ends on a full chapter.
    ASSERT_EQ(packaged["stageArray"].size() % Stages::stagesPerChapter, 0u);
    // The content is registered in the first round only, while the tables are loaded in both.
    bool registered = false;
    for (const size_t stageCount : {65u, 70u}) {
        ordered_json stages = packaged;
        auto& rows = stages["stageArray"];
        while (rows.size() < stageCount) {
            // The new row copies the one in the same place a chapter earlier: with 60 rows
            // written, row 50 is the model for row 60. The copy keeps its map and enemies; only
            // the id and chapter change.
            ordered_json row = rows[rows.size() - Stages::stagesPerChapter];
            row["id"] = rows.back()["id"].get<int>() + 1;
            // The size before the push is the new row's index. With ten stages to a chapter,
            // indexes 60 to 69 give 6 + 1, so "chapter7".
            row["chapterId"] = fmt::format("chapter{}", rows.size() / Stages::stagesPerChapter + 1);
            rows.push_back(std::move(row));
        }
        folder.Write("Configs/Stages.json", stages);
        UseFixtureAssets();
        LoadTables();
        // Stage positions count from zero: 64 for 65 stages, 69 for 70. Setting maxLv to it makes
        // the last stage the furthest one reached.
        const int last = static_cast<int>(stageCount) - 1;
        date().maxLv = last;
        GameDate::Instance().SaveInfor();
        // 65 stages make seven chapters as 70 do, so a chapter begun counts in full.
        ASSERT_EQ(GameDate::Instance().stages.ChapterCount(), 7) << stageCount;
        if (!registered) RegisterContent();
        registered = true;
        engine::GameObject* panel = Open("UI/StageChoosePanel");
        auto* chooser = panel->GetComponent<StageChoosePanel>();
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->bigStages.size(), 7u) << stageCount;
        for (size_t chapter = 0; chapter < 7; ++chapter) {
            engine::Transform* picture = chooser->bigStages[chapter]->transform->Find("bigStageImage");
            ASSERT_NE(picture, nullptr);
            const std::string& sprite = picture->gameObject->GetComponent<engine::Image>()->sprite;
            // The picture is named by the chapterId of the chapter's first stage, at index 0, 10,
            // 20 and so on.
            EXPECT_EQ(sprite, rows[chapter * Stages::stagesPerChapter]["chapterId"].get<std::string>());
            EXPECT_TRUE(engine::SpriteAtlas::Has(sprite)) << "chapter " << chapter + 1 << " has no picture";
        }
        // For 65 stages this must be 65, not the 70 that seven full chapters would hold.
        ASSERT_EQ(chooser->smallStageTrans.size(), stageCount) << "one place per stage, no more";
        // The last stage is the one to play: its chapter opens, and its place starts it.
        EXPECT_EQ(TextOf("chapterText"), "7 / 7") << stageCount;
        engine::Transform* lastPlace = chooser->smallStageTrans.back().get();
        ASSERT_NE(lastPlace, nullptr);
        EXPECT_TRUE(lastPlace->gameObject->activeInHierarchy()) << stageCount;
        // The label counts from one while the index counts from zero: index 64 reads "65".
        EXPECT_EQ(lastPlace->Find("levelText")->gameObject->GetComponent<engine::Text>()->text,
                  std::to_string(stageCount));
        EXPECT_FALSE(lastPlace->Find("mask")->gameObject->activeSelf()) << "unlocked";
        lastPlace->Find("bigbg")->gameObject->GetComponent<engine::Button>()->Press();
        Frames(2);
        // Pressing the place stores the stage's index, so the value equals last and not the number
        // on the label.
        EXPECT_EQ(date().nowLv, last) << stageCount;
        // The panel is removed and a frame run before the next round opens another, since TextOf
        // finds its text by name alone.
        engine::Destroy(panel);
        Frames(1);
    }
}

}  // namespace

namespace {

// Adds an arena by data alone: a model file, its entry in the index, and a stage that names it.
// The scene must then exist and open as a battle.
TEST_F(KindTablesTest, TheBattleScenesAreTheArenasTheStagesName) {
    // The packaged fight3 model is reused under a new name. The template has to be ArenaModel/
    // followed by the name a stage gives as its stageMap.
    ordered_json arena = folder.Read("models/fight3.json");
    arena["name"] = "fight4";
    arena["template"] = "ArenaModel/fight4";
    folder.Write("models/fight4.json", arena);
    ordered_json models = folder.Read("models/index.json");
    models["models"].push_back("fight4.json");
    folder.Write("models/index.json", models);
    FirstStage([](ordered_json& stage) { stage["stageMap"] = "fight4"; });
    UseFixtureAssets();
    LoadTables();
    RegisterContent();
    // The first stage's map takes the first battle index, so a scene's place follows the stage
    // table and not a fixed list.
    EXPECT_EQ(world->SceneNameAt(FrameWork::scene::kFirstBattleIndex), "fight4")
        << "first named, first built";
    world->LoadScene("fight4");
    Frames(2);
    EXPECT_EQ(ActiveScene(), "fight4");
    EXPECT_NE(FightManager::Instance.get(), nullptr);
    // The tutorial is fought on the first stage's arena too.
    world->LoadScene(FrameWork::scene::teacher.copy());
    Frames(2);
    EXPECT_EQ(ActiveScene(), FrameWork::scene::teacher.name);
    EXPECT_NE(Named("fight4"), nullptr);
    // The packaged arena must be absent as well; finding fight4 alone would not show that it
    // replaced fight1.
    EXPECT_EQ(Named("fight1"), nullptr);
}

// The same bad name is caught in two places: registering the content finds no model for it, and
// loading the tables then finds no battle scene of that name.
TEST_F(KindTablesTest, AStageOnAnArenaWithoutItsModelStopsTheStart) {
    FirstStage([](ordered_json& stage) { stage["stageMap"] = "fight9"; });
    UseFixtureAssets();
    RegisterContent();
    // An assert and not an expectation, because front() on an empty list is undefined.
    ASSERT_FALSE(content::LoadErrors().empty());
    EXPECT_NE(content::LoadErrors().front().find("stageMap \"fight9\" has no arena model ArenaModel/fight9"),
              std::string::npos)
        << content::LoadErrors().front();
    GameDate::Instance().LoadInfor();
    EXPECT_NE(GameDate::loadError().find("\"fight9\" is no registered battle scene"), std::string::npos)
        << GameDate::loadError();
}

}  // namespace
