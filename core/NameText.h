#pragma once
// Names from files as UTF-8 text, for everything shown or written. Lookups
// keep using the stored bytes; only what a person reads is converted.

#include <optional>
#include <string>
#include <string_view>

// An archive entry name: UTF-8 when its bytes are (writers that set the
// format's UTF-8 flag, and those of systems that store UTF-8 without it),
// otherwise code page 437, the format's own character set.
std::string EntryNameText(std::string_view bytes);
// A name inside a geometry file: Windows-1252, as the game's tools wrote it.
std::string PkgNameText(std::string_view bytes);
// The reverse: UTF-8 text as Windows-1252 bytes, or nothing when the text is
// not UTF-8 or holds a character the code page lacks.
std::optional<std::string> PkgNameBytes(std::string_view text);
