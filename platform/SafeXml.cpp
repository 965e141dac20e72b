#include "platform/SafeXml.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace korlune
{
namespace
{
constexpr std::ptrdiff_t maximumTagMarks = 256;

bool declaresDocumentType (const char* text, std::size_t length) noexcept
{
    constexpr const char* marker = "<!doctype";
    constexpr std::size_t markerLength = 9;

    for (std::size_t i = 0; i + markerLength <= length; ++i)
    {
        std::size_t matched = 0;

        while (matched < markerLength
               && std::tolower (static_cast<unsigned char> (text[i + matched])) == marker[matched])
            ++matched;

        if (matched == markerLength)
            return true;
    }

    return false;
}
} // namespace

bool isSafeXmlText (const char* text, std::size_t length) noexcept
{
    return std::count (text, text + length, '<') <= maximumTagMarks && isValidUtf8 (text, length)
        && ! declaresDocumentType (text, length);
}
} // namespace korlune
