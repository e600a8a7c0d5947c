#pragma once

#include <optional>
#include <string>

namespace engine {

struct ImageDimensions {
    int width = 0;
    int height = 0;
};

// Pixel size of the image file at `path`. PNG, JPEG, GIF and BMP are read from
// their headers only; other formats are decoded once. Nothing when the file
// can't be read or isn't an image.
std::optional<ImageDimensions> readImageDimensions(const std::string& path);

} // namespace engine
