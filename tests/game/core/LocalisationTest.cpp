// Translation at display time and the widgets that follow the language switch.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MessageNames.h"
#include "game/core/StrUtil.h"
#include "game/core/UIImage.h"
#include "game/core/UIText.h"
#include "game/core/cmessage_center.h"
#include "game/data/KeepString.h"
#include "tests/game/GameFixture.h"

namespace {

// Checks text lookup by language and the two widgets that depend on it, all through the one
// GameDate instance that holds both the language and the translation rows. A test sets these
// before it looks up a text or shows a widget, since the choice is made at that moment. UIText
// also follows a later switch, through a ChangeLanguage message that the bus delivers on its next
// tick.
class LocalisationTest : public GameFixture {
  protected:
    LocalisationTest() {
        store->SetString(KeepString::keepStr, Date{}.ToJson());
        data = &GameDate::Instance();
    }
    // Replaces every row, so a test that calls this does not depend on the shipped table; an empty
    // list leaves nothing to match.
    void SetTable(std::vector<std::pair<std::string, std::string>> rows) {
        data->translationManager.translationArray.clear();
        for (auto& [cn, en] : rows) {
            TranslationTable row;
            row.CN = cn;
            row.EN = en;
            data->translationManager.translationArray.push_back(row);
        }
    }
    GameDate* data = nullptr;
};

TEST_F(LocalisationTest, GetTextMatchesExactlyAndTheFirstRowWins) {
    SetTable({{"可获取", "Get"}, {"金币", "Gold"}, {"金币", "Coins"}});
    struct Case {
        int language;
        std::string in, out;
    };
    // Language 2 searches the first strings of the rows and stops at Gold; languages 1 and 3
    // search the second strings, so Coins still leads back to 金币 from the third row. A text
    // without a match comes back unchanged, and one trailing space is enough to miss.
    const std::vector<Case> cases = {
        {2, "可获取", "Get"},      {2, "金币", "Gold"},       {2, "无此文字", "无此文字"},
        {2, "Get", "Get"},         {1, "Get", "可获取"},      {1, "可获取", "可获取"},
        {1, "Coins", "金币"},      {1, "nothing", "nothing"}, {3, "Get", "可获取"},
        {2, "可获取 ", "可获取 "},
    };
    for (const Case& c : cases) {
        data->date.language = c.language;
        EXPECT_EQ(StrUtil::GetText(c.in), c.out) << c.language << " " << c.in;
    }
}

TEST_F(LocalisationTest, TheShippedTableTurnsGetIntoGetAndBack) {
    // SetTable is not called here, so the lookups run against the rows GameDate came with.
    data->date.language = 2;
    EXPECT_EQ(StrUtil::GetText("可获取"), "Get");
    data->date.language = 1;
    EXPECT_EQ(StrUtil::GetText("Get"), "可获取");
}

TEST_F(LocalisationTest, WithNoTableTextsShowAsWritten) {
    SetTable({});
    data->date.language = 2;
    EXPECT_EQ(StrUtil::GetText("可获取"), "可获取");
}

TEST_F(LocalisationTest, UITextTranslatesWhenShownAndOnChangeLanguage) {
    SetTable({{"可获取", "Get"}});
    data->date.language = 2;
    engine::GameObject* label = world->CreateGameObject<engine::RectTransform>("label");
    auto* text = label->AddComponent<engine::Text>();
    text->text = "可获取";
    // The text is filled in first because the label is already active: UIText translates while it
    // is being added, before any frame runs.
    label->AddComponent<UIText>();
    EXPECT_EQ(text->text, "Get") << "translated when it becomes active";
    Frames(1);  // registers on the bus when it starts

    data->date.language = 1;
    FrameWork::cmessage_center::Post(FrameWork::msg::ChangeLanguage);
    EXPECT_EQ(text->text, "Get") << "nothing before the bus tick";
    Frames(1);
    EXPECT_EQ(text->text, "可获取");

    world->Destroy(label);
    Frames(1);
    FrameWork::cmessage_center::Post(FrameWork::msg::ChangeLanguage);
    Frames(1);  // a destroyed UIText has unregistered and is not called
    EXPECT_TRUE(FrameWork::cmessage_center::instance()->m_handles.empty());
}

TEST_F(LocalisationTest, UIImagePicksThePictureOfTheLanguageWhenShown) {
    engine::GameObject* object = world->CreateGameObject<engine::RectTransform>("picture");
    auto* image = object->AddComponent<engine::Image>();
    // Hidden first, so that the chooser has its target and its pictures before it is shown for the
    // first time.
    object->SetActive(false);
    auto* chooser = object->AddComponent<UIImage>();
    chooser->targetImage = image;
    chooser->changeImages = {"title_cn", "title_en"};
    // Language 1 takes the first picture and 2 the second. Going back to 1 shows that the choice
    // is made anew at each activation and not kept from the first.
    for (auto [language, sprite] :
         std::vector<std::pair<int, std::string>>{{1, "title_cn"}, {2, "title_en"}, {1, "title_cn"}}) {
        data->date.language = language;
        object->SetActive(true);
        EXPECT_EQ(image->sprite, sprite);
        object->SetActive(false);
    }
}

}  // namespace
