#pragma once
// A picture of a glTF file as a texture entry of an archive, in the format
// the entry's name gives, so that a TEX stays a TEX and a JPEG keeps its
// bytes where the picture is one.

#include <cstdint>
#include <optional>
#include <string>

#include "core/LoadLimits.h"
#include "core/Result.h"
#include "pack/PackBuild.h"
#include "textures/Image.h"

// The picture decoded, PNG or JPEG, or why it does not decode.
Result<CImage> DecodePicture(const PackImage& image, const LoadLimits& limits = {});

// The picture under `entry` in the format of its extension: ".tex" a TEX of
// `texType` where that type holds every pixel (else, and without one, of
// type 18, which holds any), ".jpg" the
// JPEG's own bytes (a PNG encoded anew), any other a 32-bit TGA. Raises
// PackError when the picture must be decoded and does not decode.
PackEntry PictureInEntryFormat(const PackImage& image, const std::string& entry,
                               std::optional<uint16_t> texType, const LoadLimits& limits = {});

// The entry a material's picture takes in a new archive: the one the picture
// came from where a load looks for it under the material's texture name;
// else the texture name in that entry's folder and format; else
// "texture/NAME.tga" for a PNG and "jpg/NAME.jpg" for a JPEG.
std::string PictureEntryName(const PackImage& image, const std::string& textureName);
