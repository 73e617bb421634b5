// What a hero's gun or a partner fires, by the number the design tables give it. The gunner
// and the partners number their kinds apart (a 2 is a flamethrower in the hero's hand and a
// fire shot from a partner), so each has its own type and one cannot stand for the other.
#pragma once

namespace game {

enum class GunnerAttack : int {
    None = 0,  // a hero without a gun (also 4 in the table)
    MachineGun = 1,
    Flamethrower = 2,
    LightningGun = 3,
};

enum class PartnerAttack : int {
    None = 0,
    Gun = 1,
    FireShot = 2,
    Grenade = 3,
    Flamethrower = 4,
    Lightning = 5,
};

// The table's number, for ranges, logs and save fields.
constexpr int AttackNumber(GunnerAttack kind) {
    return static_cast<int>(kind);
}
constexpr int AttackNumber(PartnerAttack kind) {
    return static_cast<int>(kind);
}
// The kind tables hold attack kinds as plain numbers; those pass through unchanged.
constexpr int AttackNumber(int kind) {
    return kind;
}

}  // namespace game
