/*
 * Converts names to Windows-1252 bytes and raises PackError for those that do not fit. PkgName and
 * PkgText check the characters and the length; EntryNamePart and EntryPath start from PkgName and
 * then search the converted bytes for what would move an entry. Callers receive the bytes, while
 * the messages quote the text as it was given.
 */
#include "pack/PackNames.h"

#include <algorithm>
#include <optional>

#include "core/NameText.h"
#include "pack/PackScene.h"

namespace {

constexpr size_t kMostNameBytes = 255;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// What in a part of an entry name would take the entry elsewhere.
std::optional<std::string> PartFault(const std::string& part) {
  if (part.find(':') != std::string::npos) return "a colon";
  // Found anywhere in the part, so "a..b" is refused as well as "..".
  if (part.find("..") != std::string::npos) return "\"..\"";
  if (std::any_of(part.begin(), part.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; 0xE9, an accented e, would be refused without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
      }))
    return "a control character";
  return std::nullopt;
}

[[noreturn]] void RefuseInEntry(const std::string& text, const std::string& what,
                                const std::string& fault) {
  throw PackError(what + ": the name " + Quoted(text) + " holds " + fault +
                  ", which an archive entry's name must not");
}

}  // namespace

std::string PkgName(const std::string& text, const std::string& what) {
  const std::optional<std::string> bytes = PkgNameBytes(text);
  if (!bytes)
    throw PackError(what + ": the name " + Quoted(text) + " has characters Windows-1252 lacks");
  if (bytes->size() > kMostNameBytes)
    throw PackError(what + ": the name " + Quoted(text) + " is longer than 255 bytes");
  return *bytes;
}

std::string PkgText(const std::string& text, size_t most, const std::string& what) {
  const std::optional<std::string> bytes = PkgNameBytes(text);
  if (!bytes) throw PackError(what + ": it has characters Windows-1252 lacks");
  if (bytes->size() > most)
    throw PackError(what + ": " + std::to_string(bytes->size()) + " bytes, a load reads at most " +
                    std::to_string(most));
  return *bytes;
}

std::string EntryNamePart(const std::string& text, const std::string& what) {
  std::string bytes = PkgName(text, what);
  if (bytes.find('/') != std::string::npos) RefuseInEntry(text, what, "a slash");
  if (bytes.find('\\') != std::string::npos) RefuseInEntry(text, what, "a backslash");
  if (const std::optional<std::string> fault = PartFault(bytes)) RefuseInEntry(text, what, *fault);
  return bytes;
}

std::string EntryPath(const std::string& text, const std::string& what) {
  std::string bytes = PkgName(text, what);
  size_t start = 0;
  while (true) {
    const size_t slash = bytes.find_first_of("/\\", start);
    const std::string part =
        bytes.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // A slash at the start or end, or two in a row, leaves an empty part: "texture/" gives
    // "texture", then start = 8 and "". An empty text is refused the same way.
    if (part.empty() || part == ".") RefuseInEntry(text, what, "an empty part or \".\"");
    if (const std::optional<std::string> fault = PartFault(part)) RefuseInEntry(text, what, *fault);
    if (slash == std::string::npos) return bytes;
    start = slash + 1;
  }
}
