#pragma once
// Code-page conversion by Windows code page number, through ICU converters.
// Stands in for the system's multi-byte conversion and for the MLang
// converters of the source readers.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// The code page that single-byte archive strings and files of an unknown
// code are taken in (the host's ANSI code page). Windows-1252 unless the
// variable MXLUMO_ANSI_CODEPAGE names another.
int AnsiCodePage();

// True when ICU has a converter for the code page.
bool IsCodePageAvailable(int codePage);

// Decodes bytes of the code page into UTF-16. Bytes that do not decode become
// U+FFFD. Throws InvalidArgumentException for an unknown code page.
std::u16string DecodeCodePage(std::string_view bytes, int codePage);

// Encodes UTF-16 into the code page; characters it cannot hold become '?'.
// Throws InvalidArgumentException for an unknown code page.
std::string EncodeCodePage(std::u16string_view text, int codePage);

// ICU's converter name for a Windows code page number ("windows-1252",
// "ibm-943_P15A-2003", "UTF-8", ...); empty when there is none.
std::string CodePageConverterName(int codePage);

}  // namespace lumo
