/*
 * Scans XML bytes and accepts or refuses them without changing them. The text must be valid UTF-8,
 * stay within a limit on '<' characters, and hold no document type, no processing instruction
 * after the leading declaration and no incomplete reference. The scans ignore XML context, so a
 * bare '&' inside a comment or CDATA section is refused too. For files, the first block must pass
 * the same test by itself.
 */
#include "platform/SafeXml.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace korlune
{
namespace
{
// Closing tags count as well, so <a><b/></a> uses three. Since each open element needs its own
// '<', this also bounds the nesting depth.
constexpr std::ptrdiff_t maximumTagMarks = 256;

// What XmlDocument reads of a file before it parses the whole of it.
constexpr std::size_t fileFirstReadBytes = 8192;

constexpr std::uint32_t highestCodePoint = 0x10ffff;

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool startsAt (const char* text, std::size_t length, std::size_t at, const char* literal) noexcept
{
    const auto size = std::strlen (literal);
    // The first comparison must come before the subtraction, which would wrap around if at were
    // beyond length.
    return at <= length && length - at >= size && std::memcmp (text + at, literal, size) == 0;
}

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

// Where the text after a leading XML declaration starts: after an optional byte-order mark and
// white space, "<?xml" up to the first "?>". 0 when there is no declaration; `length + 1` when
// one is opened and never closed.
std::size_t afterDeclaration (const char* text, std::size_t length) noexcept
{
    std::size_t i = startsAt (text, length, 0, "\xef\xbb\xbf") ? 3 : 0;

    while (i < length && isSpace (text[i]))
        ++i;

    // White space must follow the five characters, so "<?xml-stylesheet" is no declaration; the
    // result 0 then leaves it to be found as an instruction.
    if (! startsAt (text, length, i, "<?xml") || i + 5 >= length || ! isSpace (text[i + 5]))
        return 0;

    for (auto end = i + 5; end + 1 < length; ++end)
        if (text[end] == '?' && text[end + 1] == '>')
            return end + 2;

    return length + 1;
}

int digitValue (char c, bool hexadecimal) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';

    if (hexadecimal && c >= 'a' && c <= 'f')
        return c - 'a' + 10;

    if (hexadecimal && c >= 'A' && c <= 'F')
        return c - 'A' + 10;

    return -1;
}

bool isNameChar (char c) noexcept
{
    return std::isalnum (static_cast<unsigned char> (c)) != 0 || c == '_' || c == '-' || c == '.' || c == ':';
}

// The length of the complete reference that starts with the '&' at `at`, through its ';', or 0.
std::size_t referenceLength (const char* text, std::size_t length, std::size_t at) noexcept
{
    auto i = at + 1;

    if (i < length && text[i] == '#')
    {
        ++i;
        const bool hexadecimal = i < length && (text[i] == 'x' || text[i] == 'X');

        if (hexadecimal)
            ++i;

        // As many digits as the parser reads before it gives up on the reference.
        const std::size_t maximumDigits = hexadecimal ? 8 : 12;
        const std::uint32_t base = hexadecimal ? 16 : 10;
        std::uint32_t value = 0;
        std::size_t digits = 0;

        for (; i < length && digits < maximumDigits; ++i, ++digits)
        {
            const int digit = digitValue (text[i], hexadecimal);

            if (digit < 0)
                break;

            // Cannot overflow: value is at most 0x10ffff here, and sixteen times that plus 15
            // still fits in 32 bits.
            value = value * base + static_cast<std::uint32_t> (digit);

            if (value > highestCodePoint)
                return 0;
        }

        // Zero and the surrogate range are no valid characters. For "&#x41;" the result is 6, the
        // '&' and ';' included.
        const bool scalarValue = value != 0 && (value < 0xd800 || value > 0xdfff);
        return digits > 0 && scalarValue && i < length && text[i] == ';' ? i + 1 - at : 0;
    }

    const auto nameStart = i;

    while (i < length && isNameChar (text[i]))
        ++i;

    // Only the form is checked, not whether the entity is defined: "&foo;" gives 5 and "&;" gives
    // 0.
    return i > nameStart && i < length && text[i] == ';' ? i + 1 - at : 0;
}

bool referencesAreComplete (const char* text, std::size_t length) noexcept
{
    for (const auto* amp = static_cast<const char*> (std::memchr (text, '&', length)); amp != nullptr;)
    {
        const auto at = static_cast<std::size_t> (amp - text);
        const auto size = referenceLength (text, length, at);

        if (size == 0)
            return false;

        // The search resumes behind the reference; at the end of the text the remaining length is
        // 0 and memchr returns null.
        amp = static_cast<const char*> (std::memchr (amp + size, '&', length - at - size));
    }

    return true;
}

bool holdsInstruction (const char* text, std::size_t length, std::size_t from) noexcept
{
    for (auto i = from; i + 1 < length; ++i)
        if (text[i] == '<' && text[i + 1] == '?')
            return true;

    return false;
}
} // namespace

bool isSafeXmlText (const char* text, std::size_t length) noexcept
{
    if (std::count (text, text + length, '<') > maximumTagMarks || ! isValidUtf8 (text, length)
        || declaresDocumentType (text, length))
        return false;

    const auto body = afterDeclaration (text, length);
    // An unclosed declaration gives length + 1 and fails the first comparison, which therefore has
    // to precede the scan.
    return body <= length && ! holdsInstruction (text, length, body) && referencesAreComplete (text, length);
}

bool isSafeXmlFile (const char* bytes, std::size_t length) noexcept
{
    // The cut at 8192 bytes may split a character or reference, and such a file is refused even if
    // the whole text passes: "&amp;" starting at offset 8190 leaves only "&a" in the first block.
    return isSafeXmlText (bytes, length) && (length <= fileFirstReadBytes || isSafeXmlText (bytes, fileFirstReadBytes));
}
} // namespace korlune
