#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// Images carried inside data files as text: base64 of a PNG, JPEG or BMP
// file, optionally gzip- or zlib-compressed first.

// Decoded bytes; whitespace is skipped, '=' padding is optional. Null when
// any other character is not base64.
std::optional<std::string> decodeBase64(std::string_view text);

// Whether inflateBytes can undo compression in this build.
bool canInflate();
// The bytes of a gzip or zlib stream; null (with a log line naming
// `sourceName`) when they are corrupt or this build has no inflater.
std::optional<std::string> inflateBytes(const std::string& compressed, const std::string& sourceName);

// An RGBA surface (caller owns) from base64 text, or null with a log line
// naming `sourceName`; an image of another format, or one whose header
// claims a side above kMaxTextureSidePixels, is refused undecoded.
SDL_Surface* decodeEmbeddedImage(std::string_view base64Text, const std::string& sourceName);

} // namespace engine
