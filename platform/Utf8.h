#pragma once

#include <cstddef>

namespace korlune
{
// Strict UTF-8 check of `size` bytes: no overlong forms, no surrogates, nothing above U+10FFFF,
// no truncated sequence and no NUL byte. Bytes from outside (a host's state block, a file, a
// network answer) pass this before the framework's text and XML functions see them, since those
// assume well-formed input.
bool isValidUtf8 (const void* data, std::size_t size) noexcept;
} // namespace korlune
