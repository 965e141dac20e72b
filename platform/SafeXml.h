#pragma once

#include <cstddef>

namespace korlune
{
// True when the framework's XML parser can take these bytes and finish with them. The parser
// assumes well-formed, shallow text; the system's own documents hold a handful of tags and only
// the references the framework writes. Refused:
//   - anything but strict UTF-8 without NUL;
//   - more than 256 '<' (the parser recurses once per nested element);
//   - a document type declaration (its entities can refer to themselves);
//   - a processing instruction other than one leading XML declaration (inside an element, one
//     followed by text makes the parser loop for ever);
//   - an '&' that does not begin a complete reference: a name, or a character number naming a
//     Unicode scalar value, closed by ';' (each open '&' makes the parser search the rest of the
//     text, and a hexadecimal one cut by the end makes it read past the end).
bool isSafeXmlText (const char* text, std::size_t length) noexcept;

// The same for a file the framework parses from disk: it first reads only the file's opening
// bytes to check the root element, so that cut must be safe text as well.
bool isSafeXmlFile (const char* bytes, std::size_t length) noexcept;
} // namespace korlune
