/*
 * Checks how the loader chooses a decoder from a kind or a file extension, what it reports to the
 * user, and which size limit it obeys. Samples encodes one picture in each format, and DecodedAs
 * judges a result by the decoder that should have made it. ScriptedInteraction collects messages,
 * so the tests can tell a silent failure from a reported one. The last test runs the header check
 * and the full decode side by side on the same data and compares their answers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Pictures.h"
#include "TempDir.h"
#include "core/ScriptedInteraction.h"
#include "demo/ImageWriters.h"
#include "demo/ZipWriter.h"
#include "textures/ImageLoader.h"
#include "textures/Texwriter.h"

namespace {
// JPEG is lossy, so red, green and blue may each differ from the sample by this much; the other
// formats must match exactly.
constexpr int kJpegTolerance = 6;
const char* const kJpegError = "Error in JPEG file";

// One picture in each format; which decoder ran shows in the result.
struct Samples {
  // Must stay the first member: members are initialised in declaration order and the others are
  // encoded from it. It decodes to 16 * 8 * 4 = 512 bytes, which the limits of 511 in the
  // CheckImageStream cases depend on.
  CImage Picture = GradientPicture(16, 8);
  Bytes Tga = WriteTga(Picture, {32, true, ""});
  Bytes Jpeg = WriteJpeg(Picture, 100);
  Bytes Tex = WriteTex(Picture, 18);
  // A kind that is neither TGA nor JPEG gets the TEX bytes, so pass only the three real formats.
  Bytes For(int kind) const { return kind == kImageTga ? Tga : kind == kImageJpeg ? Jpeg : Tex; }
};

// True when image is the sample picture as the decoder of kind gives it.
testing::AssertionResult DecodedAs(const Result<CImage>& image, int kind, const Samples& samples) {
  if (!image) return testing::AssertionFailure() << "no image";
  // MaxColourDifference stops at the end of the shorter picture and gives 0 for an empty one, so
  // it cannot notice a wrong size by itself; the width is compared first.
  if (kind == kImageJpeg && image->Width == samples.Picture.Width &&
      MaxColourDifference(*image, samples.Picture) <= kJpegTolerance)
    return testing::AssertionSuccess();
  if (kind != kImageJpeg && image->Pixels == samples.Picture.Pixels)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "not the picture as kind " << kind << " gives it";
}

TEST(LoadImageStream, KindChoosesTheDecoder) {
  const Samples samples;
  for (const int kind : {kImageTga, kImageJpeg, kImageTex}) {
    ScriptedInteraction ui;
    EXPECT_TRUE(
        DecodedAs(LoadImageStream(CMemoryStream(samples.For(kind)), kind, &ui), kind, samples))
        << "kind " << kind;
    EXPECT_TRUE(ui.Messages.empty());
  }
}

TEST(LoadImageStream, OtherKindsGiveNothingSilently) {
  const Samples samples;
  // A stream has no name, so kImageByExtension has nothing to go by and must fail like the unknown
  // numbers 4 and -1.
  for (const int kind : {int{kImageByExtension}, 4, -1}) {
    ScriptedInteraction ui;
    EXPECT_FALSE(LoadImageStream(CMemoryStream(samples.Tga), kind, &ui)) << "kind " << kind;
    EXPECT_FALSE(LoadImageStream(CMemoryStream(samples.Jpeg), kind, &ui)) << "kind " << kind;
    EXPECT_TRUE(ui.Messages.empty());
  }
}

TEST(LoadImageStream, OnlyABrokenJpegIsReported) {
  const struct {
    const char* Name;
    Bytes Data;
    int Kind;
    size_t Messages;
  } cases[] = {
      {"broken JPEG", BytesOf("not a picture"), kImageJpeg, 1},
      {"16-bit TGA", WriteTgaHeader({0, 0, 2, 1, 1, 16, 0}), kImageTga, 0},
      {"short TEX", {1, 0, 1, 0}, kImageTex, 0},
  };
  for (const auto& c : cases) {
    ScriptedInteraction ui;
    EXPECT_FALSE(LoadImageStream(CMemoryStream(c.Data), c.Kind, &ui)) << c.Name;
    // The vector holds c.Messages copies of the text, so 0 demands silence and 1 demands exactly
    // one message.
    EXPECT_EQ(ui.Messages, std::vector<std::string>(c.Messages, kJpegError)) << c.Name;
    // Without an interaction object the failure must come back the same way, with nobody to report
    // it to.
    EXPECT_FALSE(LoadImageStream(CMemoryStream(c.Data), c.Kind, nullptr)) << c.Name;
  }
}

TEST(LoadImageStream, JpegStartsAtThePositionOthersAtTheStart) {
  const Samples samples;
  // Three bytes that are no JPEG come first, so decoding succeeds only if it begins at position 3.
  Bytes prefixed = {1, 2, 3};
  prefixed.insert(prefixed.end(), samples.Jpeg.begin(), samples.Jpeg.end());
  CMemoryStream jpeg(prefixed);
  jpeg.SetPosition(3);
  EXPECT_TRUE(DecodedAs(LoadImageStream(jpeg, kImageJpeg, nullptr), kImageJpeg, samples));

  CMemoryStream tga(samples.Tga);
  // Reading from position 5 would lose part of the header, so a correct picture shows that the TGA
  // decoder goes back to the start.
  tga.SetPosition(5);
  EXPECT_TRUE(DecodedAs(LoadImageStream(tga, kImageTga, nullptr), kImageTga, samples));
}

TEST(LoadImageFile, ExtensionOrKindChoosesTheDecoder) {
  const struct {
    const char* Name;
    int Content;   // the format written into the file
    int Kind;      // the kind asked for
    // The rows show that letter case does not matter, that "jpeg" with an e is not a known
    // extension, that an extension on a directory does not count, and that an unknown kind such as
    // 7 still leaves the choice to the extension.
    int Expected;  // the decoder that should run; kImageByExtension for none
  } cases[] = {
      {"a.tga", kImageTga, kImageByExtension, kImageTga},
      {"B.TGA", kImageTga, kImageByExtension, kImageTga},
      {"c.Jpg", kImageJpeg, kImageByExtension, kImageJpeg},
      {"d.TEX", kImageTex, kImageByExtension, kImageTex},
      {"e.bin", kImageTga, kImageTga, kImageTga},
      {"f.bin", kImageJpeg, kImageJpeg, kImageJpeg},
      {"g", kImageTex, kImageTex, kImageTex},
      {"h.jpg", kImageTga, kImageTga, kImageTga},     // TGA is tried first
      {"i.tga", kImageTga, kImageJpeg, kImageTga},    // ... by extension too
      {"j.tex", kImageJpeg, kImageJpeg, kImageJpeg},  // then JPEG
      {"k.png", kImageTga, kImageByExtension, kImageByExtension},
      {"l.jpeg", kImageJpeg, kImageByExtension, kImageByExtension},
      {"m", kImageTga, kImageByExtension, kImageByExtension},
      {"n.tga/o", kImageTga, kImageByExtension, kImageByExtension},
      {"p.tex", kImageTex, 7, kImageTex},
  };
  const Samples samples;
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.File(c.Name);
    // Needed for "n.tga/o", whose parent directory does not exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytesFile(path, samples.For(c.Content));
    ScriptedInteraction ui;
    const auto image = LoadImageFile(path, c.Kind, &ui);
    if (c.Expected == kImageByExtension)
      EXPECT_FALSE(image) << c.Name;
    else
      EXPECT_TRUE(DecodedAs(image, c.Expected, samples)) << c.Name;
    // Holds for the rows without a decoder too. It would also catch JPEG being tried first on
    // h.jpg, since that file holds TGA data and a failed JPEG decode leaves a message.
    EXPECT_TRUE(ui.Messages.empty()) << c.Name;
  }
}

// The extension picks the decoder before the file is found to be missing, so the outcome follows
// that decoder's habit: JPEG reports the failure, TGA and TEX stay silent.
TEST(LoadImageFile, AMissingFileIsReportedOnlyAsJpeg) {
  TempDir dir;
  const struct {
    const char* Name;
    size_t Messages;
  } cases[] = {{"missing.jpg", 1}, {"missing.tga", 0}, {"missing.tex", 0}};
  for (const auto& c : cases) {
    ScriptedInteraction ui;
    EXPECT_FALSE(LoadImageFile(dir.File(c.Name), kImageByExtension, &ui)) << c.Name;
    EXPECT_EQ(ui.Messages, std::vector<std::string>(c.Messages, kJpegError)) << c.Name;
  }
}

// Every decoder takes the limit it is given: a picture of exactly that many
// bytes decodes, from memory and from a file, and with one byte less it does not.
TEST(LoadImage, KeepsToTheSizeLimitGiven) {
  const Samples samples;
  const uint64_t bytes = samples.Picture.Pixels.size();
  TempDir dir;
  for (const int kind : {kImageTga, kImageJpeg, kImageTex}) {
    const std::string path = dir.File("picture");
    WriteBytesFile(path, samples.For(kind));
    // The picture takes 512 bytes decoded, so 512 must pass and 511 must fail: the limit itself is
    // still allowed. It counts decoded bytes, not the size of the encoded file.
    for (const uint64_t limit : {bytes, bytes - 1}) {
      const LoadLimits limits{.MaxImageBytes = limit};
      const CMemoryStream stream(samples.For(kind));
      EXPECT_EQ(bool(LoadImageStream(stream, kind, nullptr, limits)), limit == bytes)
          << "kind " << kind << ", limit " << limit;
      EXPECT_EQ(bool(LoadImageFile(path, kind, nullptr, limits)), limit == bytes)
          << "file of kind " << kind << ", limit " << limit;
    }
  }
}

// A check answers what a decode would, with the same messages, from the
// first BytesToCheck bytes alone, and holds no pixels.
TEST(CheckImageStream, AgreesWithTheDecoder) {
  const Samples samples;
  const CImage wide = GradientPicture(64, 32);
  Bytes cutJpeg = WriteJpeg(wide, 90);
  // Whether the damaged JPEGs below decode is not asserted; the check only has to agree with the
  // decoder about them.
  cutJpeg.resize(cutJpeg.size() / 2);
  Bytes badMarker = WriteJpeg(wide, 90);
  badMarker[badMarker.size() / 2] = 0xFF;
  badMarker[badMarker.size() / 2 + 1] = 0xC8;  // a start of frame in the middle of the scan
  // The paletted TEX has a header and nothing after it. Such a file still decodes, so the check
  // must accept it as well.
  const struct {
    const char* Name;
    Bytes Data;
    int Kind;
    LoadLimits Limits;
  } cases[] = {
      {"TGA", samples.Tga, kImageTga, {}},
      {"run-length TGA", WriteTga(wide, {24, true, "id"}), kImageTga, {}},
      {"JPEG", samples.Jpeg, kImageJpeg, {}},
      {"TEX", samples.Tex, kImageTex, {}},
      {"paletted TEX cut short", WriteTexRaw(16, 8, 1, {}), kImageTex, {}},
      {"JPEG cut short", cutJpeg, kImageJpeg, {}},
      {"JPEG with a stray marker", badMarker, kImageJpeg, {}},
      {"not a JPEG", BytesOf("not a picture"), kImageJpeg, {}},
      {"16-bit TGA", WriteTgaHeader({0, 0, 2, 1, 1, 16, 0}), kImageTga, {}},
      {"short TEX", {1, 0, 1, 0}, kImageTex, {}},
      {"TGA over the limit", samples.Tga, kImageTga, {.MaxImageBytes = 511}},
      {"JPEG over the limit", samples.Jpeg, kImageJpeg, {.MaxImageBytes = 511}},
      {"TEX over the limit", samples.Tex, kImageTex, {.MaxImageBytes = 511}},
  };
  for (const auto& c : cases) {
    ScriptedInteraction decoding;
    ScriptedInteraction checking;
    const auto image = LoadImageStream(CMemoryStream(c.Data), c.Kind, &decoding, c.Limits);
    // Only the first BytesToCheck bytes are handed to the check, or all of them when the data is
    // shorter. A check that needed later bytes would then disagree with the decoder, which sees
    // everything.
    const Bytes head(c.Data.begin(),
                     c.Data.begin() + static_cast<long>(std::min<uint64_t>(
                                          c.Data.size(), BytesToCheck(c.Kind))));
    const auto size = CheckImageStream(CMemoryStream(head), c.Kind, &checking, c.Limits);
    // Stops here on disagreement, because the lines below read both results whenever the image
    // exists.
    ASSERT_EQ(bool(size), bool(image)) << c.Name;
    if (image) {
      EXPECT_EQ(size->Width, image->Width) << c.Name;
      EXPECT_EQ(size->Height, image->Height) << c.Name;
      EXPECT_EQ(size->DecodedBytes(), image->Pixels.size()) << c.Name;
    }
    EXPECT_EQ(checking.Messages, decoding.Messages) << c.Name;
  }
}

}  // namespace
