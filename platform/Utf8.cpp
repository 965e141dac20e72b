/*
 * Walks the bytes once, decoding each sequence from its lead byte and stopping at the first
 * violation; empty input passes.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace korlune
{
bool isValidUtf8 (const void* data, std::size_t size) noexcept
{
    const auto* p = static_cast<const std::uint8_t*> (data);
    const auto* end = p + size;

    while (p < end)
    {
        const auto lead = *p++;

        if (lead == 0)
            return false;

        if (lead < 0x80)
            continue;

        int extra;
        std::uint32_t codePoint;

        // Leads 0xc0 and 0xc1 could only begin overlong forms, so they fall through to the
        // refusal.
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            extra = 1;
            codePoint = lead & 0x1fu;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            codePoint = lead & 0x0fu;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            codePoint = lead & 0x07u;
        }
        else
            return false;

        // Must precede the loop below, which reads the continuation bytes without a bounds check.
        if (end - p < extra)
            return false;

        for (int i = 0; i < extra; ++i)
        {
            const auto continuation = *p++;

            if ((continuation & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (continuation & 0x3fu);
        }

        // E0 80 AF decodes to 0x2f, below 0x800, so it is overlong; ED A0 80 gives 0xd800, a
        // surrogate.
        if ((extra == 2 && codePoint < 0x800) || (extra == 3 && codePoint < 0x10000) || codePoint > 0x10ffff
            || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
    }

    return true;
}
} // namespace korlune
