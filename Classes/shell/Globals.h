#pragma once

#include "engine/base/Geometry.h"

// The global sound switch: 1 on, 0 off. 1 at every launch; not stored.
extern int Sound_Check;

// The world (1-4) of the level being played; set by the level map before it
// opens a game scene.
extern int Char_Selection_Global;

// A screen size that the title's share capture reads to place its render
// texture. It is (0, 0) when the library loads and nothing writes it.
extern engine::Size My_ScreenSize;
