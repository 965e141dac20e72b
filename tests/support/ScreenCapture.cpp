/*
 * Writes an image as a PNG, creating the parent folder first.
 */
#include "tests/support/ScreenCapture.h"

namespace orvex::test
{
bool savePng (const juce::Image& image, const juce::File& file)
{
    if (! image.isValid() || ! file.getParentDirectory().createDirectory())
        return false;

    // FileOutputStream appends to an existing file, so the old one is deleted first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}
} // namespace orvex::test
