#pragma once
// The most one load takes in from its files, so that a small hostile file can
// fill neither the memory nor the object list. A load is handed these, and
// every reader below it keeps to them; the defaults are the viewer's own.

#include <cstdint>

struct LoadLimits {
  // No archive entry expands beyond this in memory, so that a small archive
  // cannot inflate into gigabytes; a larger entry counts as damaged.
  uint64_t MaxEntrySize = 256ull * 1024 * 1024;
  // The most bytes one load unpacks from its archive, all entries and every
  // repeated read together: room for the largest vehicles, and a bound on the
  // time and memory that an archive of bombs can cost.
  uint64_t MaxBytesUnpackedPerLoad = 384ull * 1024 * 1024;
  // Entries checked at once for a report hold at most this much, their
  // compressed and their unpacked bytes together; an entry that needs more
  // is checked alone. A report on a vehicle of forty pictures of megabytes
  // then holds a few of them at a time, not one per core; room for two of
  // 2048 x 2048 at once keeps the largest from checking one after the other.
  uint64_t MaxBytesCheckedAtOnce = 48ull * 1024 * 1024;

  // While a geometry file is read, its geometry takes at most three bytes per
  // file byte (a vertex of positions only is 12 bytes in the file and 36 when
  // read; indices keep their two bytes), so a larger file is refused before it
  // is read. 256 MB hold eight million complete vertices.
  uint64_t MaxPkgBytes = 256ull * 1024 * 1024;
  // The most one model slot takes in, vehicle and trailer together. A detailed
  // vehicle has a few hundred objects and some ten thousand faces; these leave
  // room for hundreds of times that. A vertex costs 32 bytes in the model and
  // a face 16, so a model at both caps holds 256 MB of vertices and 128 MB of
  // faces.
  int MaxImportedMeshes = 4096;
  int MaxImportedFaces = 1 << 23;
  int MaxImportedVertices = 1 << 23;
  // Each material is looked up among the archive's pictures and drawn on its
  // own; a vehicle has some dozens, vehicle and trailer together.
  int MaxImportedMaterials = 1 << 14;
  // While a geometry file is read, every block, shader, cross-reference and
  // every section or strip that holds something becomes an object of some
  // hundred bytes. A vehicle's file has some thousands; this many cost about
  // a hundred megabytes.
  int MaxPkgRecords = 1 << 20;

  // No decoder allocates more than this for one picture: a header that claims
  // a larger size yields no image instead of exhausting memory.
  uint64_t MaxImageBytes = 256ull * 1024 * 1024;
  // The most decoded texture bytes one model uploads. A vehicle's textures take
  // some tens of megabytes; without a total, many tiny headers that each claim
  // the largest picture would fill the memory behind the texture store.
  uint64_t MaxTextureBytesPerModel = 512ull * 1024 * 1024;
};
