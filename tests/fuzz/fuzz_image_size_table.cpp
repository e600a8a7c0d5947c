// The resource size table (NAME<TAB>WIDTH<TAB>HEIGHT lines): any text loads
// or is skipped line by line, and no line may make an image claim more than
// the largest texture the engine makes.

#include "ImageChecks.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startImageTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (fuzz::scratchDir() / "image-sizes.tsv").string();
    fuzz::writeFile(path, data, size);
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.loadSizeTable(path);

    // The names the table may have listed, each as a missing image.
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    int names = 0;
    for (std::string line; std::getline(lines, line) && names < 8; ++names) {
        std::string name = line.substr(0, line.find('\t'));
        if (!name.empty()) fuzz::checkTexture(cache.addImage(name), "\"" + name + "\"");
    }
    cache.removeAllTextures();
    return 0;
}
