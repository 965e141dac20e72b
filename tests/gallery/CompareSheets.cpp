// orvex-compare-sheets [--update] [--max-mean M] [--max-worst W] GALLERY REFERENCES
//
// Runs the gallery program GALLERY into a scratch folder and compares every PNG sheet it writes
// with the file of the same name in REFERENCES. A sheet fails when its reference is missing, when
// its size differs, or when the mean or the worst pixel difference exceeds the limits; a reference
// that no sheet matches fails too. The difference of a pixel is the largest of its channel
// differences (0 to 255); the mean is taken over all pixels of the sheet.
//
// With --update the sheets replace the references (and references without a sheet are removed)
// after the comparison has been printed; the exit code is then 0 unless the gallery failed.
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace
{
struct Limits
{
    double maxMean = 0.05;
    int maxWorst = 2;
};

struct Difference
{
    double mean = 0.0;
    int worst = 0;
    juce::Point<int> worstAt;
};

Difference compare (const juce::Image& sheet, const juce::Image& reference)
{
    // Both are read from PNG files, so they normally share a pixel format; rows that match byte
    // for byte are passed over, which keeps the comparison quick in sanitizer builds too.
    const auto other =
        reference.getFormat() == sheet.getFormat() ? reference : reference.convertedToFormat (sheet.getFormat());
    const juce::Image::BitmapData da (sheet, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (other, juce::Image::BitmapData::readOnly);
    const auto rowBytes = static_cast<size_t> (sheet.getWidth()) * static_cast<size_t> (da.pixelStride);

    Difference d;
    double total = 0.0;

    for (int y = 0; y < sheet.getHeight(); ++y)
    {
        const auto* ra = da.getLinePointer (y);
        const auto* rb = db.getLinePointer (y);

        if (std::memcmp (ra, rb, rowBytes) == 0)
            continue;

        for (int x = 0; x < sheet.getWidth(); ++x)
        {
            int pixel = 0;

            for (int c = 0; c < da.pixelStride; ++c)
            {
                const auto i = x * da.pixelStride + c;
                pixel = juce::jmax (pixel, std::abs (static_cast<int> (ra[i]) - static_cast<int> (rb[i])));
            }

            total += pixel;
            if (pixel > d.worst)
            {
                d.worst = pixel;
                d.worstAt = { x, y };
            }
        }
    }

    d.mean = total / juce::jmax (1.0, static_cast<double> (sheet.getWidth()) * sheet.getHeight());
    return d;
}

juce::Array<juce::File> pngsIn (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    files.sort();
    return files;
}

int usage()
{
    std::cerr << "usage: orvex-compare-sheets [--update] [--max-mean M] [--max-worst W] GALLERY REFERENCES\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    Limits limits;
    bool update = false;
    juce::StringArray paths;

    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String (juce::CharPointer_UTF8 (argv[i]));

        if (arg == "--update")
            update = true;
        else if (arg == "--max-mean" && i + 1 < argc)
            limits.maxMean = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--max-worst" && i + 1 < argc)
            limits.maxWorst = juce::String (argv[++i]).getIntValue();
        else if (arg.startsWith ("--"))
            return usage();
        else
            paths.add (arg);
    }

    if (paths.size() != 2)
        return usage();

    juce::ScopedJuceInitialiser_GUI framework;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto gallery = cwd.getChildFile (paths[0]);
    const auto references = cwd.getChildFile (paths[1]);

    const auto scratch =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvex-sheets", {}, false);

    juce::ChildProcess child;
    if (! child.start (juce::StringArray { gallery.getFullPathName(), scratch.getFullPathName() }))
    {
        std::cerr << "orvex-compare-sheets: cannot run " << gallery.getFullPathName() << "\n";
        return 1;
    }

    const auto galleryOutput = child.readAllProcessOutput();
    if (child.getExitCode() != 0)
    {
        std::cerr << galleryOutput << "orvex-compare-sheets: the gallery failed\n";
        scratch.deleteRecursively();
        return 1;
    }

    const auto sheets = pngsIn (scratch);
    int failures = 0;
    std::printf ("%-6s %-44s %8s %6s   limits: mean %.3f, worst %d\n", "", "sheet", "mean", "worst", limits.maxMean,
                 limits.maxWorst);

    for (const auto& sheetFile : sheets)
    {
        const auto name = sheetFile.getFileName();
        const auto referenceFile = references.getChildFile (name);
        const auto sheet = juce::ImageFileFormat::loadFrom (sheetFile);
        juce::String problem;
        Difference d;

        if (! sheet.isValid())
            problem = "the gallery wrote an unreadable PNG";
        else if (! referenceFile.existsAsFile())
            problem = "no reference";
        else if (const auto reference = juce::ImageFileFormat::loadFrom (referenceFile); ! reference.isValid())
            problem = "unreadable reference";
        else if (reference.getBounds() != sheet.getBounds())
            problem = "size " + juce::String (sheet.getWidth()) + "x" + juce::String (sheet.getHeight())
                + ", reference " + juce::String (reference.getWidth()) + "x" + juce::String (reference.getHeight());
        else
        {
            d = compare (sheet, reference);
            if (d.mean > limits.maxMean || d.worst > limits.maxWorst)
                problem = "differs; worst at (" + d.worstAt.toString() + ")";
        }

        const bool compared = problem.isEmpty() || problem.startsWith ("differs");
        if (compared)
            std::printf ("%-6s %-44s %8.3f %6d   %s\n", problem.isEmpty() ? "ok" : "FAIL", name.toRawUTF8(), d.mean,
                         d.worst, problem.toRawUTF8());
        else
            std::printf ("%-6s %-44s %s\n", "FAIL", name.toRawUTF8(), problem.toRawUTF8());

        failures += problem.isEmpty() ? 0 : 1;
    }

    for (const auto& referenceFile : pngsIn (references))
    {
        if (! scratch.getChildFile (referenceFile.getFileName()).existsAsFile())
        {
            std::printf ("%-6s %-44s %s\n", "FAIL", referenceFile.getFileName().toRawUTF8(),
                         "reference without a sheet");
            ++failures;
        }
    }

    if (update)
    {
        references.createDirectory();

        for (const auto& referenceFile : pngsIn (references))
            if (! scratch.getChildFile (referenceFile.getFileName()).existsAsFile())
                referenceFile.deleteFile();

        bool copied = true;
        for (const auto& sheetFile : sheets)
            copied = sheetFile.copyFileTo (references.getChildFile (sheetFile.getFileName())) && copied;

        scratch.deleteRecursively();
        std::printf ("%s %d sheets to %s\n", copied ? "wrote" : "FAILED to write", sheets.size(),
                     references.getFullPathName().toRawUTF8());
        return copied ? 0 : 1;
    }

    scratch.deleteRecursively();

    if (sheets.isEmpty())
    {
        std::printf ("FAIL   the gallery wrote no sheets\n");
        return 1;
    }

    if (failures > 0)
        std::printf ("%d failed (%d sheets). After an intended change, scripts/update-references.sh rewrites the "
                     "references; look at every changed sheet before committing it.\n",
                     failures, sheets.size());

    return failures > 0 ? 1 : 0;
}
