/*
 * Converts names between raw bytes and UTF-8. EntryNameText keeps bytes that are already
 * well-formed UTF-8 and reads others as code page 437, while PkgNameText reads its bytes as
 * Windows-1252 without such a test. PkgNameBytes goes the other way and gives nothing for text
 * that Windows-1252 cannot hold. It calls IsUtf8 first, because its own decoding loop checks
 * nothing.
 */
#include "core/NameText.h"

#include <cstdint>

namespace {

// Code points of bytes 0x80 to 0xFF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Bytes 0x80 to 0x9F; the rest of the high half is Latin-1. The five bytes
// the code page leaves undefined stand for themselves.
constexpr char16_t kWindows1252Controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough for a char16_t, and the tables hold no surrogates. U+00E9 becomes 0xC3
// 0xA9, and U+20AC becomes 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, char16_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

template <class Decode>
std::string Decoded(std::string_view bytes, const Decode& decode) {
  std::string out;
  // The cast matters where char is signed: a high byte would otherwise be negative and miss its
  // place in the table.
  for (const char c : bytes) AppendUtf8(out, decode(static_cast<uint8_t>(c)));
  return out;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // The lead byte gives the length. 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could
    // only start overlong forms, and 0xF5 up would pass U+10FFFF; these get 0 and are refused.
    const size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3
                                                                               : lead < 0xF5 ? 4
                                                                                             : 0;
    // A character cut off by the end of the text is refused here, which also keeps the loop below
    // inside the text.
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the lead byte's payload: five bits for length 2, four for 3, three for 4. For
    // 0xC3 0xA9 that leaves 3, and (3 << 6) | 0x29 is 0xE9.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms of two bytes already failed by their lead byte; 0xE0 0x80 0x80 passes that
    // test, decodes to 0 and fails here.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

}  // namespace

std::optional<std::string> PkgNameBytes(std::string_view text) {
  if (!IsUtf8(text)) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    i += length;
    // Stays -1 until a byte is found. The table is searched first: U+20AC stands at index 0 and
    // gives 0x80.
    int byte = -1;
    for (int b = 0; b < 32 && byte < 0; ++b)
      if (kWindows1252Controls[b] == code) byte = 0x80 + b;
    // Latin-1 stands for itself except where the code page put other characters.
    if (byte < 0 && code < 0x100 && !(code >= 0x80 && code < 0xA0 && kWindows1252Controls[code - 0x80] != code))
      byte = static_cast<int>(code);
    // One character without a byte refuses the whole name. U+0080 ends here, since byte 0x80 would
    // read back as U+20AC, while U+0081 is in the table at its own place and gives 0x81.
    if (byte < 0) return std::nullopt;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// Plain ASCII reads the same either way. A lone 0x82 is not UTF-8, so it goes through the table
// and becomes U+00E9.
std::string EntryNameText(std::string_view bytes) {
  if (IsUtf8(bytes)) return std::string(bytes);
  return Decoded(bytes, [](uint8_t b) { return b < 0x80 ? char16_t(b) : kCp437High[b - 0x80]; });
}

// Each byte becomes exactly one character, even where the bytes would form UTF-8: 0xC3 0xA9 gives
// U+00C3 and U+00A9. No two bytes share a character, so PkgNameBytes can restore them.
std::string PkgNameText(std::string_view bytes) {
  return Decoded(bytes, [](uint8_t b) {
    return (b >= 0x80 && b < 0xA0) ? kWindows1252Controls[b - 0x80] : char16_t(b);
  });
}
