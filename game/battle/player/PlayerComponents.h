// Prefab readers of the gunner's side: the bullet root and its sub-bullets.
#pragma once

void RegisterPlayerComponents();
