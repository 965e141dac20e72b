#pragma once

#include <cstddef>

namespace korlune
{
// True when the framework's XML parser can take these bytes safely: strict UTF-8 with no NUL,
// at most 256 '<' (the parser recurses once per nested element, so deep text overflows a
// thread's stack) and no document type declaration (its entities can refer to themselves, and
// the parser then recurses without end). The system's own XML documents hold a handful of tags.
bool isSafeXmlText (const char* text, std::size_t length) noexcept;
} // namespace korlune
