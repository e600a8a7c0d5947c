/*
 * Starting values of the shell's shared globals, set before any scene runs.
 */
#include "shell/Globals.h"

int Sound_Check = 1;
int Char_Selection_Global = 0;
