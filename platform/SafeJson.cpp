/*
 * Scans the text once and gives up at the first limit passed. It does not parse, so a true result
 * says nothing about whether the JSON is valid.
 */
#include "platform/SafeJson.h"

namespace korlune
{
namespace
{
// Eighteen nines stay below 2^63, about 9.22e18; nineteen digits can exceed it.
constexpr int maximumDigitRun = 18;

// The reader accumulates an exponent in a 32-bit int: nine digits always fit.
constexpr int maximumExponentDigits = 9;
} // namespace

bool isSafeJsonText (const juce::String& text, int maximumDepth)
{
    int depth = 0, digitRun = 0;
    bool escaped = false, inExponent = false, exponentSignAllowed = false;

    // The reader takes both '"' and '\'' as string quotes; 0 outside a string.
    juce::juce_wchar quote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;

            continue;
        }

        if (c >= '0' && c <= '9')
        {
            ++digitRun;
            exponentSignAllowed = false;

            if (digitRun > maximumDigitRun || (inExponent && digitRun > maximumExponentDigits))
                return false;

            continue;
        }

        // A decimal point also ends the run, so 12.34 counts as two runs of two.
        digitRun = 0;

        if ((c == '+' || c == '-') && exponentSignAllowed)
        {
            exponentSignAllowed = false;
            continue;
        }

        // In 1e+10 the 'e' sets both flags, the '+' clears only the sign flag, and 10 is then held
        // to the exponent limit.
        inExponent = exponentSignAllowed = (c == 'e' || c == 'E');

        if (c == '"' || c == '\'')
            quote = c;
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
