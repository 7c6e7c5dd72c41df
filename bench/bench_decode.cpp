// Decoding throughput, in megapixels per second, of the texture formats an
// archive can hold: 1024 x 1024 pictures in each layout.

#include <benchmark/benchmark.h>

#include "demo/ImageWriters.h"
#include "textures/JpegCodec.h"
#include "textures/Texreader.h"
#include "textures/TgaReader.h"

namespace {

constexpr uint32_t kSide = 1024;

// Few colours (paletted TEX holds 256) with runs for run-length TGA.
CImage Picture() {
  CImage image{kSide, kSide, std::vector<uint8_t>(size_t{kSide} * kSide * 4)};
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      uint8_t* p = &image.Pixels[(size_t{y} * kSide + x) * 4];
      p[0] = static_cast<uint8_t>((x / 64) * 16);
      p[1] = static_cast<uint8_t>((y / 128) * 32);
      p[2] = static_cast<uint8_t>(((x / 8 + y / 8) % 2) * 128);
      p[3] = 255;
    }
  return image;
}

void Report(benchmark::State& state) {
  state.counters["Mpixel/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}

void BM_ReadTex(benchmark::State& state) {
  const std::vector<uint8_t> file = WriteTex(Picture(), static_cast<uint16_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadTex(file));
  Report(state);
}

void BM_LoadTga(benchmark::State& state) {
  TgaOptions options;
  options.Bits = static_cast<uint8_t>(state.range(0));
  options.RunLength = state.range(1) != 0;
  const std::vector<uint8_t> file = WriteTga(Picture(), options);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadTGA(file));
  }
  Report(state);
}

void BM_DecodeJpeg(benchmark::State& state) {
  const std::vector<uint8_t> file = WriteJpeg(Picture(), 90);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(file));
  Report(state);
}

// TEX types: 1 paletted, 18 four bytes per pixel, 2 three bytes per pixel.
BENCHMARK(BM_ReadTex)->Arg(1)->Arg(18)->Arg(2)->Unit(benchmark::kMillisecond);
// TGA: bits per pixel, run-length encoded or not.
BENCHMARK(BM_LoadTga)->Args({24, 0})->Args({32, 0})->Args({24, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
