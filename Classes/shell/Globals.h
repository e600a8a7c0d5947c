#pragma once

// The global sound switch: 1 on, 0 off. 1 at every launch; not stored.
extern int Sound_Check;

// The world (1-4) of the level being played; set by the level map before it
// opens a game scene.
extern int Char_Selection_Global;
