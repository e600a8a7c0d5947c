// Image files as a resource pack may ship them: the header reader and the
// decoder take any bytes, and no header may make an image claim more than
// the largest texture the engine makes.

#include "ImageChecks.h"

#include "engine/render/ImageHeader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startImageTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = fuzz::scratchDir() / "fuzz.img";
    fuzz::writeFile(path, data, size);
    if (auto dimensions = engine::readImageDimensions(path.string()))
        FUZZ_CHECK("header-size-positive", dimensions->width > 0 && dimensions->height > 0,
                   fuzz::number(dimensions->width) + " x " + fuzz::number(dimensions->height));

    engine::TextureCache& cache = engine::TextureCache::shared();
    fuzz::checkTexture(cache.addImage("fuzz.img"), "the header");
    cache.removeAllTextures();
    return 0;
}
