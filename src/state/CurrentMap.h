#pragma once
// The map the game is on, read from the store ("CURRENT_MAP", default 0). The game manager owns
// that key; until it exists, the per-map operations of the data store read it through here.
int CurrentMapIndexFromStore();
