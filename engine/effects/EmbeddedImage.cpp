/*
 * Turns base64 text into an RGBA surface in stages, each of which can end the work with null. The
 * text becomes bytes, a gzip or zlib wrapper is recognised by its first two bytes and undone once,
 * and the image header is read and its size checked before the pixels are decoded. The last step
 * converts the decoded image to RGBA32. No state is kept between calls apart from the constant
 * lookup table.
 */
#include "engine/effects/EmbeddedImage.h"

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#if ENGINE_HAVE_ZLIB
#include <zlib.h>
#endif

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> table{};
    // The array starts zeroed, and 0 is the value of 'A', so characters outside the alphabet need
    // -1 to be told apart.
    for (auto& entry : table)
        entry = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kBase64Values = makeBase64Table();

bool isGzip(const std::string& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// A zlib stream starts with a deflate method byte whose header checksum holds.
bool isZlib(const std::string& bytes) {
    // For example 78 9c passes: the low nibble is 8, the high nibble 7, and 0x789c = 30876 = 31 *
    // 996. Plain PNG, JPEG and BMP files start with 89, ff and 42, whose low nibbles are not 8, so
    // they are not mistaken for zlib.
    if (bytes.size() < 2) return false;
    const unsigned cmf = static_cast<unsigned char>(bytes[0]);
    const unsigned flg = static_cast<unsigned char>(bytes[1]);
    return (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

// Largest inflated image accepted (bytes), against corrupt or hostile data.
constexpr std::size_t kMaxInflatedBytes = 64u * 1024u * 1024u;

} // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        const int8_t value = kBase64Values[static_cast<unsigned char>(ch)];
        if (value < 0 || padding) return std::nullopt; // nothing may follow the padding
        // Six bits go in per character and a byte comes out once eight are waiting: for "TW", 19
        // and 22 give 1238 in 12 bits, 1238 >> 4 is 77 ('M'), and 4 bits stay for the next
        // character.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<char>((bits >> bitCount) & 0xff));
        }
    }
    // Fewer than eight leftover bits are dropped, so "TWE=" gives two bytes and a lone "T" gives
    // an empty string rather than null.
    return out;
}

bool canInflate() {
#if ENGINE_HAVE_ZLIB
    return true;
#else
    return false;
#endif
}

std::optional<std::string> inflateBytes(const std::string& compressed, const std::string& sourceName) {
#if ENGINE_HAVE_ZLIB
    z_stream stream{};
    // 15 window bits + 32: accept both gzip and zlib headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        log("\"%s\": can't start decompressing the embedded image", sourceName.c_str());
        return std::nullopt;
    }
    std::string out;
    std::array<char, 16384> chunk{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Ends the loop and leads to the failure branch even if this chunk finished the stream.
        // The test follows each 16 KiB chunk, so the output passes the limit by at most one chunk.
        if (out.size() > kMaxInflatedBytes) status = Z_MEM_ERROR;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break; // truncated input
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        log("\"%s\": the embedded image's compressed data is corrupt", sourceName.c_str());
        return std::nullopt;
    }
    return out;
#else
    log("\"%s\": the embedded image is compressed and this build can't decompress it", sourceName.c_str());
    return std::nullopt;
#endif
}

SDL_Surface* decodeEmbeddedImage(std::string_view base64Text, const std::string& sourceName) {
    std::optional<std::string> bytes = decodeBase64(base64Text);
    if (!bytes || bytes->empty()) {
        log("\"%s\": the embedded image is not base64 text", sourceName.c_str());
        return nullptr;
    }
    if (isGzip(*bytes) || isZlib(*bytes)) {
        bytes = inflateBytes(*bytes, sourceName);
        if (!bytes) return nullptr;
    }
    // The same rule as for image files: only PNG, JPEG and BMP, within the
    // largest texture side, so a few bytes can't ask for gigabytes.
    const std::optional<ImageDimensions> header = readImageDimensionsOfBytes(*bytes);
    if (!header) {
        log("\"%s\": the embedded image is not a PNG, JPEG or BMP image", sourceName.c_str());
        return nullptr;
    }
    if (header->width > kMaxTextureSidePixels || header->height > kMaxTextureSidePixels) {
        log("\"%s\": the embedded image claims %dx%d, above the largest texture side %d", sourceName.c_str(),
            header->width, header->height, kMaxTextureSidePixels);
        return nullptr;
    }
    std::string failure;
    SDL_Surface* image = decodeImageBytes(*bytes, *header, failure);
    if (!image) {
        log("\"%s\": the embedded image can't be decoded: %s", sourceName.c_str(), failure.c_str());
        return nullptr;
    }
    // The conversion makes a new surface, so the decoded one is freed whether or not it worked.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(image);
    if (!rgba) log("\"%s\": the embedded image can't be converted: %s", sourceName.c_str(), SDL_GetError());
    return rgba;
}

} // namespace engine
