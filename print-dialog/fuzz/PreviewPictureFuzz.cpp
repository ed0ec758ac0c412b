// PNG bytes from a bundle as the preview pictures load them: decoded, made into the x R G B bitmap
// and drawn. Nothing may crash, read out of bounds or allocate beyond the data's plausible size; a
// loaded picture has the decoded size and rows that hold it.
#include <calderin/CDRXV2CGDataProvider.h>
#include <calderin/CDRXV2PreviewImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto provider = platform::makeRef<CDRXV2CGDataProvider>();
    if (provider->createWithData(data, size) != kDRXNoErr)
        return 0;
    auto picture = platform::makeRef<CDRXV2PreviewImage>();
    // A source picture (loaded and drawn); without a system it finds no file of its own.
    picture->createPreviewImage(CDRXV2PreviewImage::kSourceImage);
    if (picture->loadPreviewImage(provider.get()) != kDRXNoErr) {
        if (picture->isValid())
            std::abort();
        return 0;
    }
    if (!picture->isValid() || picture->getWidth() < 1 || picture->getBytesPerRow() < picture->getWidth() * 4)
        std::abort();
    return 0;
}
