#pragma once

class cRecursiveLock;

// Guards the links of the entity tree: a world's entity and root lists and every child list.
// Weapons add projectiles and release bombs from the world step's workers while other workers do
// the same, so every change of those links takes it. It is the innermost entity lock: nothing
// else is locked, and no code outside the links runs, while it is held.
cRecursiveLock& GetEntityTreeLock();
