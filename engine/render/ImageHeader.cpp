/*
 * Finds the pixel size of a PNG, JPEG or BMP from its leading bytes, and decodes such an image
 * with the one SDL_image loader that fits. Both size readers wrap their input in a stream for
 * dimensionsFromStream, which tells the format by signature and passes every size it finds through
 * checked. The decode functions need the dimensions found that way: the format picks the loader,
 * and decodeWithFormat refuses a surface of another size. A caller can thus turn down a large
 * image before its pixels are decoded.
 */
#include "engine/render/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Inclusive limit on each side alone; the product of the two sides is not bounded here.
constexpr int kMaxDimension = 1 << 16;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t bigEndian16(const unsigned char* p) {
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}
uint32_t littleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Each parser's result ends here. An unsigned field of 0xFFFFFFFF arrives as 4294967295 where long
// has 64 bits and as -1 where it has 32; both are refused, so the casts to int lose nothing.
std::optional<ImageDimensions> checked(long width, long height, ImageFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return std::nullopt;
    return ImageDimensions{static_cast<int>(width), static_cast<int>(height), format};
}

bool readAt(std::istream& in, std::streamoff offset, unsigned char* out, std::size_t count) {
    // An earlier short read leaves the stream in a failed state, in which seekg would do nothing.
    // The first read of 26 bytes already does this to a shorter file.
    in.clear();
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    // After a failed seek the read extracts nothing, so an offset that can't be reached also ends
    // up as false.
    return static_cast<std::size_t>(in.gcount()) == count;
}

// Walks the chunks up to IHDR: crushed iOS PNGs put a CgBI chunk first.
std::optional<ImageDimensions> pngDimensions(std::istream& in) {
    std::streamoff offset = 8;
    // IHDR has to be among the first four chunks, which bounds the work on a damaged file.
    for (int chunk = 0; chunk < 4; ++chunk) {
        unsigned char header[8];
        if (!readAt(in, offset, header, sizeof header)) return std::nullopt;
        uint32_t length = bigEndian32(header);
        if (std::memcmp(header + 4, "IHDR", 4) == 0) {
            unsigned char size[8];
            if (length < 8 || !readAt(in, offset + 8, size, sizeof size)) return std::nullopt;
            return checked(bigEndian32(size), bigEndian32(size + 4), ImageFormat::Png);
        }
        // The length counts the data alone; the other 12 bytes are length field, type and
        // checksum. A first chunk with 4 data bytes puts the next at 8 + 12 + 4 = 24.
        offset += 12 + static_cast<std::streamoff>(length);
    }
    return std::nullopt;
}

// Walks the marker segments up to the first start-of-frame.
std::optional<ImageDimensions> jpegDimensions(std::istream& in) {
    std::streamoff offset = 2;
    // Fill bytes and markers without a length use up a step too, so the loop ends on any input.
    for (int segment = 0; segment < 1024; ++segment) {
        unsigned char marker[4];
        if (!readAt(in, offset, marker, 2)) return std::nullopt;
        if (marker[0] != 0xFF) return std::nullopt;
        if (marker[1] == 0xFF) { // fill byte
            offset += 1;
            continue;
        }
        const unsigned char type = marker[1];
        if (type == 0xD8 || type == 0x01 || (type >= 0xD0 && type <= 0xD7)) { // no length
            offset += 2;
            continue;
        }
        if (!readAt(in, offset + 2, marker + 2, 2)) return std::nullopt;
        uint32_t length = bigEndian16(marker + 2);
        // The length includes its own two bytes, so a smaller value is malformed.
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the same range but aren't frame headers, so no size can be read
        // from them.
        const bool startOfFrame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (startOfFrame) {
            unsigned char frame[5]; // precision, height, width
            if (!readAt(in, offset + 4, frame, sizeof frame)) return std::nullopt;
            // JPEG stores the height before the width, hence the swapped offsets.
            return checked(bigEndian16(frame + 3), bigEndian16(frame + 1), ImageFormat::Jpeg);
        }
        if (type == 0xD9 || type == 0xDA) return std::nullopt; // end of image or scan before any frame
        // The 2 stands for the marker, which the length leaves out: a segment at 2 with length 16
        // is followed by one at 20.
        offset += 2 + static_cast<std::streamoff>(length);
    }
    return std::nullopt;
}

std::optional<ImageDimensions> dimensionsFromStream(std::istream& in) {
    // 26 bytes reach just to the end of the BMP height field, the furthest that is read from this
    // buffer.
    std::array<unsigned char, 26> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto got = static_cast<std::size_t>(in.gcount());

    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 8 && std::memcmp(head.data(), pngSignature, 8) == 0) return pngDimensions(in);
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return jpegDimensions(in);
    // Headers below 40 bytes lay out their size fields differently, so the offsets 18 and 22
    // wouldn't hold.
    if (got >= 26 && head[0] == 'B' && head[1] == 'M' && littleEndian32(&head[14]) >= 40) {
        auto height = static_cast<int32_t>(littleEndian32(&head[22])); // negative: stored top-down
        return checked(static_cast<int32_t>(littleEndian32(&head[18])), std::labs(height), ImageFormat::Bmp);
    }
    return std::nullopt;
}

// Takes `source` (and closes it).
SDL_Surface* decodeWithFormat(SDL_RWops* source, const ImageDimensions& header, std::string& failure) {
    // A file or memory block that SDL couldn't open arrives here as null, so the two callers
    // needn't test for it.
    if (!source) {
        failure = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* decoded = nullptr;
    switch (header.format) {
    case ImageFormat::Png:
        decoded = IMG_LoadPNG_RW(source);
        break;
    case ImageFormat::Jpeg:
        decoded = IMG_LoadJPG_RW(source);
        break;
    case ImageFormat::Bmp:
        decoded = IMG_LoadBMP_RW(source);
        break;
    }
    // The format-specific loaders leave the stream open, on success as on failure.
    SDL_RWclose(source);
    if (!decoded) {
        failure = IMG_GetError();
        return nullptr;
    }
    if (decoded->w != header.width || decoded->h != header.height) {
        failure = "it decodes to " + std::to_string(decoded->w) + "x" + std::to_string(decoded->h) + ", not the " +
                  std::to_string(header.width) + "x" + std::to_string(header.height) + " its header gives";
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    return decoded;
}

} // namespace

std::optional<ImageDimensions> readImageDimensions(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return dimensionsFromStream(in);
}

std::optional<ImageDimensions> readImageDimensionsOfBytes(std::string_view bytes) {
    // The stream works on its own copy of all the bytes.
    std::istringstream in{std::string(bytes)};
    return dimensionsFromStream(in);
}

SDL_Surface* decodeImageBytes(std::string_view bytes, const ImageDimensions& header, std::string& failure) {
    // SDL reads the caller's memory in place. It must stay valid only during this call, since the
    // stream is closed before the return.
    return decodeWithFormat(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), header, failure);
}

SDL_Surface* decodeImageFile(const std::string& path, const ImageDimensions& header, std::string& failure) {
    return decodeWithFormat(SDL_RWFromFile(path.c_str(), "rb"), header, failure);
}

} // namespace engine
