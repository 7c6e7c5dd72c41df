#pragma once
// The pictures of a glTF file that replace entries of the base archive: each
// picture stands for the base's picture it kept the entry of, else for the
// one of the texture a material shows it with, else for the one of its name
// (programs that drop the extras keep the latter two). One whose pixels
// differ replaces that entry, in the entry's own format.

#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "pack/PackBuild.h"

struct RepaintedPicture {
  PackEntry Entry;
  std::string Image;  // the file's image's name
};

// `base` is the base archive as its export reads back, `archive` the archive
// itself. Raises PackError for a changed picture that does not decode.
std::vector<RepaintedPicture> RepaintedPictures(const PackScene& scene, const PackScene& base,
                                                const TMyZIP& archive);
