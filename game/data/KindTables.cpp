// The kind tables of special groups, bosses, guns with their bullets, and partner attacks.
#include "game/data/KindTables.h"

#include <algorithm>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AuthoredJson.h"
#include "game/core/SoundClips.h"
#include "game/data/DesignTable.h"
#include "game/data/HeroManager.h"
#include "game/data/Partners.h"
#include "game/data/Stages.h"
#include "game/data/TableRanges.h"

namespace {

// Scans the rows in order and returns the first match, so a second row with the same id could not
// be reached; CheckUnique reports such rows. The pointer leads into the vector itself and is good
// only until the vector is changed or destroyed.
template <class Row>
const Row* FindById(const std::vector<Row>& rows, int id) {
    for (const Row& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

// The first id that appears twice in a table; a kind is written once.
template <class Row>
void CheckUnique(game::TableRanges& ranges, const std::vector<Row>& rows) {
    // The inner loop stops short of i, so a pair is compared once and the later row takes the
    // blame: ids 3, 5, 3 fail at row 2, naming row 0.
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (rows[j].id == rows[i].id)
                ranges.Fail(i, "id", fmt::format("{} is written twice (also row {})", rows[i].id, j));
}

// A sound number the sound kit makes a clip for (0 stands for none where a field allows it).
void NeedClip(game::TableRanges& ranges, size_t row, const char* field, int clip) {
    // Zero passes before the lookup, for loopSound, shotSound and hitSound alike.
    if (clip == 0) return;
    for (FrameWork::SoundClip known : FrameWork::kAllSoundClips)
        if (FrameWork::ClipNumber(known) == clip) return;
    ranges.Fail(row, field, fmt::format("{} is no sound clip", clip));
}

// Tests for an empty path and nothing more; whether a file exists there is first seen when
// MembersIn reads a special group's template.
void NeedPath(game::TableRanges& ranges, size_t row, const char* field, const std::string& path) {
    if (path.empty()) ranges.Fail(row, field, "a template path is needed");
}

// How many members a group template hands its hit points to: its SpecialEnemy's list.
std::optional<int> MembersIn(const engine::AssetSource& assets, const std::string& templatePath,
                             std::string& error) {
    // Template paths are written without folder root or ending: "little/enemy101" is read from
    // "prefabs/little/enemy101.json".
    const std::string file = "prefabs/" + templatePath + ".json";
    auto text = assets.ReadText(file);
    if (!text) {
        error = engine::AuthoredError(file, "", "", "the group's template is missing");
        return std::nullopt;
    }
    engine::JsonReadResult read = engine::ReadAuthoredJson(*text, file);
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    const engine::AuthoredJson& json = *read.value;
    if (json.is_object())
        if (auto components = json.find("components"); components != json.end() && components->is_array())
            for (const auto& component : *components)
                if (component.is_object() && engine::TextMember(component, "type") == "SpecialEnemy") {
                    // The first SpecialEnemy with an enemyMoves array decides the count. One
                    // without such an array is passed over and the search goes on, so the error
                    // below is reached only when no component supplies a list.
                    auto moves = component.find("enemyMoves");
                    if (moves != component.end() && moves->is_array()) return static_cast<int>(moves->size());
                }
    // A root that is no object, or one without a components array, ends here as well, so each
    // return of nullopt comes with error filled in. CountMembers relies on that, as it hands the
    // text straight back.
    error = engine::AuthoredError(file, "", "SpecialEnemy.enemyMoves",
                                  "the group's template lists no members for the battle to count");
    return std::nullopt;
}

}  // namespace

// "little/enemy101" gives "enemy101", and a path without a slash is its own key. Templates in
// different folders that share their last part get the same key. The result is a copy, so it may
// outlive the text passed in.
std::string game::PoolKeyOf(std::string_view templatePath) {
    const size_t slash = templatePath.rfind('/');
    return std::string(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
}

// ---------------------------------------------------------------------------------------------
// Specials

const SpecialKind* SpecialKinds::Find(int id) const {
    return FindById(specialArray, id);
}

// Checks what was read from the table file. The member count is not among Fields() and is still to
// be filled by CountMembers, so it is not tested here.
std::string SpecialKinds::CheckRanges(const SpecialKinds& table) {
    game::TableRanges ranges("specialArray");
    CheckUnique(ranges, table.specialArray);
    for (size_t i = 0; i < table.specialArray.size(); ++i) {
        const SpecialKind& k = table.specialArray[i];
        ranges.Check(i, "id", k.id, 1, 999'999);
        NeedPath(ranges, i, "templatePath", k.templatePath);
        NeedPath(ranges, i, "memberTemplate", k.memberTemplate);
        if (k.poolKey.empty()) ranges.Fail(i, "poolKey", "a pool key is needed");
        // A roll runs from 0 to 9, so 7 gives the second look to rolls 7, 8 and 9. The upper limit
        // of 9 leaves at least one roll that can take it, while 0 turns it off.
        ranges.Check(i, "otherFromRoll", k.otherFromRoll, 0, 9);
        if (k.otherFromRoll > 0) NeedPath(ranges, i, "otherTemplatePath", k.otherTemplatePath);
        // The stage's hit points are divided by this number, so it must not be 0.
        ranges.Check(i, "hpShare", k.hpShare, 1, 1000);
        // EntersAtCentre() compares with "centre" exactly, so a misspelt word would quietly count
        // as the ring if it were let through.
        if (k.placement != "ring" && k.placement != "centre")
            ranges.Fail(i, "placement",
                        fmt::format("\"{}\" is neither \"ring\" nor \"centre\"", k.placement));
        ranges.Check(i, "stillFirst", k.stillFirst, 0, 1);
    }
    return ranges.error();
}

// Fills in members, which stays 0 until this has run. It changes the table row by row: when it
// returns an error, the rows before the faulty one have their counts and the rest do not, so a
// table that failed here is not fit for use.
std::string SpecialKinds::CountMembers(const engine::AssetSource& assets) {
    const std::string file = game::TableFileName(assetPath);
    for (size_t i = 0; i < specialArray.size(); ++i) {
        SpecialKind& k = specialArray[i];
        std::string error;
        auto members = MembersIn(assets, k.templatePath, error);
        if (!members) return error;
        // The same condition as in CheckRanges, which has made sure that the second path is not
        // empty. With otherFromRoll at 0 the second template is never opened.
        if (k.otherFromRoll > 0) {
            auto other = MembersIn(assets, k.otherTemplatePath, error);
            if (!other) return error;
            // The battle counts a group before it knows which look it takes.
            if (*other != *members)
                return fmt::format("{}: specialArray[{}]: {} has {} members but {} has {}", file, i,
                                   k.templatePath, *members, k.otherTemplatePath, *other);
        }
        k.members = *members;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Bosses

const BossKind* BossKinds::Find(int id) const {
    return FindById(bossArray, id);
}

std::string BossKinds::CheckRanges(const BossKinds& table) {
    game::TableRanges ranges("bossArray");
    CheckUnique(ranges, table.bossArray);
    for (size_t i = 0; i < table.bossArray.size(); ++i) {
        const BossKind& k = table.bossArray[i];
        ranges.Check(i, "id", k.id, 1, 999'999);
        NeedPath(ranges, i, "templatePath", k.templatePath);
        // A flag kept as a number: the line below and CheckKindIds test it for being non-zero, and
        // the table may hold only 0 or 1.
        ranges.Check(i, "summoned", k.summoned, 0, 1);
        // A boss called up by another may leave its entrance effect empty; one that a stage can
        // name may not. An empty reachEffect means none, so that field goes unchecked.
        if (!k.summoned) NeedPath(ranges, i, "entranceEffect", k.entranceEffect);
        NeedPath(ranges, i, "deathEffect", k.deathEffect);
        ranges.Check(i, "afterSkillWait", k.afterSkillWait, 0.0f, 60.0f);
    }
    return ranges.error();
}

// ---------------------------------------------------------------------------------------------
// Guns

namespace {

// A template path with "{bullets}" filled in.
std::string WithBullets(std::string path, int bullets) {
    // Only the first placeholder is replaced, and a path without one comes back unchanged:
    // "shot{bullets}" with 3 gives "shot3". The path is taken by value, so the template in the
    // table keeps its placeholder for the next call.
    static constexpr std::string_view kBullets = "{bullets}";
    if (size_t at = path.find(kBullets); at != std::string::npos)
        path.replace(at, kBullets.size(), std::to_string(bullets));
    return path;
}

}  // namespace

std::string GunKind::BulletPath(int bullets) const {
    return WithBullets(bulletTemplate, bullets);
}

const GunKind* GunKinds::Find(int id) const {
    return FindById(gunArray, id);
}

// Tags are matched by their full text, case included. CheckRanges refuses empty tags, so in a
// table that passed it an empty tag finds nullptr.
const BulletKind* GunKinds::FindBullet(std::string_view tag) const {
    for (const BulletKind& k : bulletArray)
        if (k.tag == tag) return &k;
    return nullptr;
}

// Keeps the order of first appearance and leaves out 0: guns with loop sounds 3, 0, 3, 7 give 3,
// 7.
std::vector<int> GunKinds::LoopSounds() const {
    std::vector<int> loops;
    for (const GunKind& k : gunArray)
        if (k.loopSound != 0 && std::find(loops.begin(), loops.end(), k.loopSound) == loops.end())
            loops.push_back(k.loopSound);
    return loops;
}

std::string GunKinds::CheckRanges(const GunKinds& table) {
    game::TableRanges ranges("gunArray");
    CheckUnique(ranges, table.gunArray);
    for (size_t i = 0; i < table.gunArray.size(); ++i) {
        const GunKind& k = table.gunArray[i];
        // 0 is a hero without a gun.
        ranges.Check(i, "id", k.id, 1, 999);
        NeedPath(ranges, i, "bulletTemplate", k.bulletTemplate);
        // An empty bullet name could match a row with an empty tag here, but the pass over
        // bulletArray below rejects that row.
        if (!table.BulletOf(k))
            ranges.Fail(i, "bullet", fmt::format("\"{}\" is no bullet kind of bulletArray", k.bullet));
        NeedClip(ranges, i, "loopSound", k.loopSound);
        NeedClip(ranges, i, "shotSound", k.shotSound);
        ranges.Check(i, "firesOnlyInFight", k.firesOnlyInFight, 0, 1);
        ranges.Check(i, "chainReach", k.chainReach, 0.0f, 50.0f);
        // A chainReach of 0 starts no chain, so its effect may be left empty.
        if (k.Chains()) NeedPath(ranges, i, "chainEffect", k.chainEffect);
    }
    // One text is returned for two arrays, so faults in the guns are reported before the bullets
    // are looked at. The second checker exists because messages carry the name of their array.
    if (!ranges.error().empty()) return ranges.error();
    game::TableRanges bullets("bulletArray");
    for (size_t i = 0; i < table.bulletArray.size(); ++i) {
        const BulletKind& k = table.bulletArray[i];
        if (k.tag.empty()) bullets.Fail(i, "tag", "the tag its hit volumes carry is needed");
        // CheckUnique compares ids, and bullets have none, so the tags are compared here in the
        // same way. FindBullet stops at the first match and would never reach a repeated tag.
        for (size_t j = 0; j < i; ++j)
            if (table.bulletArray[j].tag == k.tag)
                bullets.Fail(i, "tag", fmt::format("\"{}\" is written twice (also row {})", k.tag, j));
        NeedClip(bullets, i, "hitSound", k.hitSound);
        NeedPath(bullets, i, "hitEffect", k.hitEffect);
        NeedPath(bullets, i, "deathEffect", k.deathEffect);
    }
    return bullets.error();
}

// ---------------------------------------------------------------------------------------------
// Partner attack kinds

std::string PartnerKind::ShotPath(int bullets) const {
    // A thrower may have an empty template, and the result is then empty too.
    return WithBullets(shotTemplate, bullets);
}

const PartnerKind* PartnerKinds::Find(int id) const {
    return FindById(partnerKindArray, id);
}

std::string PartnerKinds::CheckRanges(const PartnerKinds& table) {
    game::TableRanges ranges("partnerKindArray");
    CheckUnique(ranges, table.partnerKindArray);
    for (size_t i = 0; i < table.partnerKindArray.size(); ++i) {
        const PartnerKind& k = table.partnerKindArray[i];
        ranges.Check(i, "id", k.id, 1, 999);  // 0 is a partner that does not fight
        // Throws() and FiresEveryBarrel() compare exact words. A misspelt value would answer false
        // to both, just as "firstBarrel" does, and so has to be caught here.
        if (k.firing != "everyBarrel" && k.firing != "firstBarrel" && k.firing != "throw")
            ranges.Fail(
                i, "firing",
                fmt::format("\"{}\" is none of \"everyBarrel\", \"firstBarrel\", \"throw\"", k.firing));
        if (!k.Throws()) NeedPath(ranges, i, "shotTemplate", k.shotTemplate);
        // Only an empty name is caught at this point, because the bullet kinds belong to the gun
        // table; CheckKindIds looks the name up once both tables are at hand.
        if (!k.Throws() && k.bullet.empty())
            ranges.Fail(i, "bullet", "a shot needs the bullet kind it hits with");
        if (k.damage != "own" && k.damage != "gunner")
            ranges.Fail(i, "damage", fmt::format("\"{}\" is neither \"own\" nor \"gunner\"", k.damage));
        ranges.Check(i, "barrelFlash", k.barrelFlash, 0, 1);
        ranges.Check(i, "shootEffectWhileAttacking", k.shootEffectWhileAttacking, 0, 1);
    }
    return ranges.error();
}

// ---------------------------------------------------------------------------------------------
// Ids the other tables name

std::string game::CheckKindIds(const Stages& stages, const HeroManager& heroes, const Partners& partners,
                               const KindTableSet& kinds) {
    // The tables must be loaded before this call, but the special groups need not be counted yet,
    // as members is not read. The checks stop at the first fault, in the order stages, heroes,
    // partner attack kinds, partners.
    const std::string stagesFile = TableFileName(Stages::assetPath);
    for (size_t i = 0; i < stages.stageArray.size(); ++i) {
        const Stage& s = stages.stageArray[i];
        // A stage without specials has an empty list. Unlike bossId, a 0 in the list is no way to
        // say none: special ids start at 1, so it is reported as missing.
        for (int id : s.specialId)
            if (!kinds.specials.Find(id))
                return fmt::format("{}: stageArray[{}].specialId: {} has no entry in {}", stagesFile, i, id,
                                   TableFileName(SpecialKinds::assetPath));
        // A null boss means either that the stage has none or that its id is unknown, which is why
        // the next test asks for a non-zero bossId again. A boss that has a row but is marked
        // summoned is refused as well.
        const BossKind* boss = s.bossId != 0 ? kinds.bosses.Find(s.bossId) : nullptr;
        if (s.bossId != 0 && (!boss || boss->summoned))
            return fmt::format(
                "{}: stageArray[{}].bossId: {} is no boss of {} (0 for none); the stage would "
                "wait for it forever",
                stagesFile, i, s.bossId, TableFileName(BossKinds::assetPath));
    }
    for (size_t i = 0; i < heroes.heroArray.size(); ++i) {
        const int type = heroes.heroArray[i].attackType;
        // A hero of kind 0 or 4 carries no gun: it fires nothing.
        const bool unarmed = type == 0 || type == 4;
        // Type 2 needs a gun row with id 2, while 0 and 4 are not looked up even if the gun table
        // has a row 4.
        if (!unarmed && !kinds.guns.Find(type))
            return fmt::format("{}: heroArray[{}].attackType: {} is no gun of {} (0 or 4 for none)",
                               TableFileName(HeroManager::assetPath), i, type,
                               TableFileName(GunKinds::assetPath));
    }
    const PartnerKinds& attacks = kinds.partners;
    // These rows are checked whether or not a partner uses them. Throwers are skipped because
    // their bullet name may be empty.
    for (size_t i = 0; i < attacks.partnerKindArray.size(); ++i) {
        const PartnerKind& k = attacks.partnerKindArray[i];
        if (!k.Throws() && !kinds.guns.FindBullet(k.bullet))
            return fmt::format("{}: partnerKindArray[{}].bullet: \"{}\" is no bullet kind of {}",
                               TableFileName(PartnerKinds::assetPath), i, k.bullet,
                               TableFileName(GunKinds::assetPath));
    }
    // By now the attack kinds have passed their own check, so a partner whose type is found here
    // also has a bullet kind that exists, unless it throws.
    for (size_t i = 0; i < partners.partnerArray.size(); ++i) {
        const int type = partners.partnerArray[i].attackType;
        if (type != 0 && !kinds.partners.Find(type))
            return fmt::format("{}: partnerArray[{}].attackType: {} is no attack kind of {} (0 for none)",
                               TableFileName(Partners::assetPath), i, type,
                               TableFileName(PartnerKinds::assetPath));
    }
    return {};
}
