#pragma once

#include <optional>
#include <string>

namespace engine {

// The formats whose header gives the size the decoder makes. A GIF's header
// gives only the picture's size, while a frame inside it may be far larger,
// so GIFs (and every other format) are not decoded at all.
enum class ImageFormat { Png, Jpeg, Bmp };

struct ImageDimensions {
    int width = 0;
    int height = 0;
    ImageFormat format = ImageFormat::Png;
};

// Pixel size and format of the PNG, JPEG or BMP file at `path`, read from its
// header only. Nothing when the file can't be read or is another format.
std::optional<ImageDimensions> readImageDimensions(const std::string& path);

// SDL_image's type name of a format ("PNG", "JPG", "BMP").
const char* imageTypeName(ImageFormat format);

} // namespace engine
