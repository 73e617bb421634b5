// Prefab readers of the bosses' and partners' behaviours: bosses and spiders, missile
// launchers and missiles, special groups, partners and their grenades.
#pragma once

// Registers the readers with the engine's component registry; safe to call again.
void RegisterBossComponents();
