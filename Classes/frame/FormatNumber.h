#pragma once

#include <cstdio>
#include <string>

// A text from a format with one %d ("Score : %d", "DressUp_Girl_Dress%d.png"),
// as the labels and numbered image and sound files of the games are named.
inline std::string formatNumber(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
