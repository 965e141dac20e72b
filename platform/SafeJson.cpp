#include "platform/SafeJson.h"

namespace korlune
{
namespace
{
constexpr int maximumDigitRun = 18;
} // namespace

bool isSafeJsonText (const juce::String& text, int maximumDepth)
{
    int depth = 0, digitRun = 0;
    bool inString = false, escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;

            continue;
        }

        if (c >= '0' && c <= '9')
        {
            if (++digitRun > maximumDigitRun)
                return false;

            continue;
        }

        digitRun = 0;

        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maximumDepth)
                return false;
        }
        else if (c == ']' || c == '}')
            depth = juce::jmax (0, depth - 1);
    }

    return true;
}
} // namespace korlune
