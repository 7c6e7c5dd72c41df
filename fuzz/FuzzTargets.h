#pragma once
// The readers under fuzzing, one entry point each. Every one takes any bytes,
// must come back without a crash, and aborts through FuzzCheck when a property
// that holds for every input is broken. The libFuzzer programs and the
// regression tests call the same functions.

#include <cstdint>
#include <span>

using FuzzInput = std::span<const uint8_t>;

// The ZIP directory reader and sub-archives: a sub-archive holds, in
// directory order, only entries on its list, and never more data than the
// file has.
void FuzzZipDirectory(FuzzInput data);

// Extraction from an archive's bytes: the first entry of a name is the same
// whichever way it is looked up, and never over the entry size limit.
void FuzzZipExtract(FuzzInput data);

// The PKG3 reader and the import, as a vehicle and its trailer into one
// model: faces use existing materials, and the model keeps to the limits.
void FuzzPkgImport(FuzzInput data);

// The dashboard parameter reader, then the placement of a dashboard's parts.
void FuzzDashboard(FuzzInput data);

// The picture decoders: an image is whole and within the picture size limit.
void FuzzTex(FuzzInput data);
void FuzzTga(FuzzInput data);
void FuzzJpeg(FuzzInput data);

// The glTF reading of the pack and the archive files built from it: every
// primitive read is whole triangles over its own vertices.
void FuzzGltfPack(FuzzInput data);

// The whole load sequence, texture stage included, on an archive held in
// memory. The first byte scripts the answers (see LoadTarget.cpp), the rest
// is the archive. A load that ends early leaves the previous model as it was.
void FuzzLoad(FuzzInput data);
