#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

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
// The same for an image file's bytes held in memory.
std::optional<ImageDimensions> readImageDimensionsOfBytes(std::string_view bytes);

// Decodes the image file `bytes` or the file at `path` with the decoder of
// `header.format` alone: SDL_image's general loaders choose by content, so a
// JPEG header followed by "<svg" would be drawn by the SVG reader at whatever
// size the SVG asks. A new surface the caller owns, or null with `failure`
// set when decoding fails or gives another size than the header.
SDL_Surface* decodeImageBytes(std::string_view bytes, const ImageDimensions& header, std::string& failure);
SDL_Surface* decodeImageFile(const std::string& path, const ImageDimensions& header, std::string& failure);

} // namespace engine
