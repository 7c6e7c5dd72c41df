#pragma once
// The names a glTF file hands the pack, as the Windows-1252 bytes the
// archive stores. Names that become part of an archive entry's name (models,
// objects, textures) must not let that entry leave its folder when a tool
// extracts it. Every refusal raises PackError naming `what`.

#include <cstddef>
#include <string>

// A name inside a geometry file: Windows-1252, at most 255 bytes.
std::string PkgName(const std::string& text, const std::string& what);

// A text entry of the archive: Windows-1252, at most `most` bytes.
std::string PkgText(const std::string& text, size_t most, const std::string& what);

// A name that becomes part of an entry's name ("geometry/NAME.pkg",
// "texture/NAME.tga"): a PkgName without "/", "\", "..", ":" (a drive or a
// second stream on Windows) or control characters.
std::string EntryNamePart(const std::string& text, const std::string& what);

// A whole entry name ("texture/body.tga"): parts separated by "/" or, as
// some archivers on Windows write them, "\", each a non-empty name without
// "..", ":" or control characters and not ".".
std::string EntryPath(const std::string& text, const std::string& what);
