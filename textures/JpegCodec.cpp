#include "textures/JpegCodec.h"

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <array>
#include <csetjmp>
#include <new>

#include "textures/FileBytes.h"

namespace {
// libjpeg ends on an error by calling error_exit, which must not return. Ours
// jumps back to the function that started the work; that function keeps no
// objects with destructors, so the jump skips nothing.
struct CJpegErrors {
  jpeg_error_mgr Manager;  // first, so that libjpeg's pointer is also ours
  std::jmp_buf Jump;
  char Text[JMSG_LENGTH_MAX];
};

CJpegErrors& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<CJpegErrors*>(info->err); }

[[noreturn]] void JumpOnError(j_common_ptr info) {
  info->err->format_message(info, ErrorsOf(info).Text);
  std::longjmp(ErrorsOf(info).Jump, 1);
}

// Warnings do not stop the work, and nothing goes to the console.
void IgnoreMessage(j_common_ptr, int) {}

jpeg_error_mgr* Install(CJpegErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.Manager);
  manager->error_exit = JumpOnError;
  manager->emit_message = IgnoreMessage;
  errors.Text[0] = '\0';
  return manager;
}

// Real pictures have a handful of scans; a file with very many would only
// keep the decoder busy.
constexpr int kMaxScans = 500;

void LimitScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
  std::snprintf(ErrorsOf(info).Text, JMSG_LENGTH_MAX, "More than %d scans", kMaxScans);
  std::longjmp(ErrorsOf(info).Jump, 1);
}

// libjpeg's decoding state, released however decoding ends.
struct CDecompressor {
  jpeg_decompress_struct Info{};
  CJpegErrors Errors{};
  jpeg_progress_mgr Progress{};
  CDecompressor() {
    Info.err = Install(Errors);
    Progress.progress_monitor = LimitScans;
  }
  ~CDecompressor() { jpeg_destroy_decompress(&Info); }
};

// Where the compressed bytes come from: memory, or an open file.
struct CJpegInput {
  std::span<const uint8_t> Bytes;
  std::FILE* File = nullptr;
};

// What a decompression keeps: every pixel, or only the size.
enum class JpegOutput { Pixels, SizeOnly };

// image belongs to the caller, out of reach of the jump back from an error.
// For SizeOnly it holds the header's size and one row of pixels.
bool Decompress(CDecompressor& jpeg, const CJpegInput& input, const LoadLimits& limits,
                JpegOutput output, CImage& image) {
  j_decompress_ptr info = &jpeg.Info;
  if (setjmp(jpeg.Errors.Jump) != 0) return false;
  jpeg_create_decompress(info);
  info->progress = &jpeg.Progress;
  if (input.File)
    jpeg_stdio_src(info, input.File);
  else
    jpeg_mem_src(info, input.Bytes.data(), input.Bytes.size());
  jpeg_read_header(info, TRUE);
  if (!ImageSizeAllowed(info->image_width, info->image_height, limits)) return false;
  // Gray and colour pictures alike come out as RGBA, alpha set to 0xFF.
  info->out_color_space = JCS_EXT_RGBA;
  const bool keep = output == JpegOutput::Pixels;
  // Every coefficient is still read, so the data fails where a full decode
  // fails, but each block becomes one pixel.
  if (!keep) info->scale_denom = 8;
  jpeg_start_decompress(info);
  image.Width = info->image_width;
  image.Height = info->image_height;
  const size_t stride = size_t{info->output_width} * 4;
  image.Pixels.resize(keep ? stride * info->output_height : stride);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = image.Pixels.data() + (keep ? info->output_scanline * stride : 0);
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

Result<CImage> Decode(const CJpegInput& input, const LoadLimits& limits) {
  CDecompressor jpeg;
  CImage image;
  if (!Decompress(jpeg, input, limits, JpegOutput::Pixels, image))
    return Failure{kJpegErrorMessage};
  return image;
}

// libjpeg's encoding state, released however encoding ends.
struct CCompressor {
  jpeg_compress_struct Info{};
  CJpegErrors Errors{};
  CCompressor() { Info.err = Install(Errors); }
  ~CCompressor() { jpeg_destroy_compress(&Info); }
};

// Collects the compressed bytes in a vector, a chunk at a time.
struct CVectorDestination {
  jpeg_destination_mgr Manager{};  // first, so that libjpeg's pointer is also ours
  std::vector<uint8_t>* Out = nullptr;
  std::array<JOCTET, 16 * 1024> Chunk{};
};

CVectorDestination& DestinationOf(j_compress_ptr info) {
  return *reinterpret_cast<CVectorDestination*>(info->dest);
}

void AppendChunk(j_compress_ptr info, size_t count) {
  CVectorDestination& destination = DestinationOf(info);
  bool appended = true;
  try {
    destination.Out->insert(destination.Out->end(), destination.Chunk.begin(),
                            destination.Chunk.begin() + static_cast<ptrdiff_t>(count));
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  // An exception must not cross libjpeg's frames; its error exit may.
  if (!appended) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  destination.Manager.next_output_byte = destination.Chunk.data();
  destination.Manager.free_in_buffer = destination.Chunk.size();
}

void StartChunks(j_compress_ptr info) { AppendChunk(info, 0); }

boolean FlushFullChunk(j_compress_ptr info) {
  AppendChunk(info, DestinationOf(info).Chunk.size());
  return TRUE;
}

void FlushLastChunk(j_compress_ptr info) {
  const CVectorDestination& destination = DestinationOf(info);
  AppendChunk(info, destination.Chunk.size() - destination.Manager.free_in_buffer);
}

bool Compress(CCompressor& jpeg, CVectorDestination& destination, const CPixelView& pixels,
              int quality) {
  j_compress_ptr info = &jpeg.Info;
  if (setjmp(jpeg.Errors.Jump) != 0) return false;
  jpeg_create_compress(info);
  info->dest = &destination.Manager;
  info->image_width = pixels.Width;
  info->image_height = pixels.Height;
  info->input_components = static_cast<int>(pixels.Channels);
  info->in_color_space = pixels.Channels == 4 ? JCS_EXT_RGBX : JCS_RGB;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  jpeg_start_compress(info, TRUE);
  const size_t stride = size_t{pixels.Width} * pixels.Channels;
  while (info->next_scanline < info->image_height) {
    // libjpeg only reads the rows it is given.
    JSAMPROW row = const_cast<JSAMPLE*>(pixels.Pixels.data() + info->next_scanline * stride);
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return true;
}
}  // namespace

Result<CImage> DecodeJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  return Decode({bytes}, limits);
}

Result<PictureSize> CheckJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  CDecompressor jpeg;
  CImage row;
  if (!Decompress(jpeg, {bytes}, limits, JpegOutput::SizeOnly, row))
    return Failure{kJpegErrorMessage};
  return PictureSize{row.Width, row.Height};
}

Result<CImage> DecodeJpegFile(const std::string& path, const LoadLimits& limits) {
  const FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return Failure{kJpegErrorMessage};
  return Decode({{}, file.get()}, limits);
}

std::optional<std::string> EncodeJpeg(const CPixelView& pixels, int quality,
                                      std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels.Consistent()) return "Pixel bytes do not match the picture's size";
  CCompressor jpeg;
  CVectorDestination destination;
  destination.Out = &out;
  destination.Manager.init_destination = StartChunks;
  destination.Manager.empty_output_buffer = FlushFullChunk;
  destination.Manager.term_destination = FlushLastChunk;
  if (Compress(jpeg, destination, pixels, quality)) return std::nullopt;
  out.clear();
  return std::string(jpeg.Errors.Text);
}

std::optional<std::string> WriteJpegFile(const std::string& path, const CPixelView& pixels,
                                         int quality) {
  std::vector<uint8_t> bytes;
  if (auto error = EncodeJpeg(pixels, quality, bytes)) return WriteErrorText(path, *error);
  return WriteFileBytes(path, bytes);
}
