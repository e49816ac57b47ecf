// The skin engine: loading a large skin (every image 1920 pixels wide) and the per-pixel edge
// effects of the transform language on a 1920 x 200 frame piece.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/graphics/gradient.h"
#include "foundation/graphics/image_encoders.h"
#include "ui/skin/skin_new.h"
#include "ui/skinfile/skin_file_writer.h"
#include "ui/skinfile/skin_transforms.h"

namespace qv {
namespace {

constexpr int Width = 1920;
constexpr int Height = 200;
constexpr int ImageCount = 30;

// A frame piece as skins draw them: a gradient with a fine pattern, so that it packs as a real
// picture does rather than as one colour.
TPixelBuffer FramePiece(int seed) {
  TPixelBuffer picture(Width, Height, 24);
  DrawGradient(picture, 0, 0, Width, Height, 0x6B3F1E + seed, 0xFAF5F0, false);
  for (int y = 0; y < Height; ++y)
    for (int x = (y * 7 + seed) % 5; x < Width; x += 5) picture.At(x, y).g ^= 0x1F;
  return picture;
}

// A skin file of ImageCount such pictures, one entry each, written once per run.
const std::string& LargeSkinFile() {
  static const std::string path = [] {
    std::vector<TSkinImage> images(ImageCount);
    std::string settings = ".ColFace=$00F5EEE8;\n";
    for (int k = 0; k < ImageCount; ++k) {
      images[k].Name = "piece" + std::to_string(k) + ".png";
      images[k].Picture.LoadFromData(TPictureKind::Png, EncodePng(FramePiece(k)));
      images[k].Picture.FileName = images[k].Name;
      settings += "[Piece" + std::to_string(k) + "=TFrame]\nglyphImg=" + images[k].Name + ";\n";
    }
    const auto bytes = WriteSkinFile({}, settings, images);
    const std::string file = (std::filesystem::temp_directory_path() / "qv_bench_large.qvrskin").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file;
  }();
  return path;
}

void LoadLargeSkin(benchmark::State& state) {
  TSkinData skin;
  skin.SelectSkinFile(LargeSkinFile());
  for (auto _ : state) {
    skin.FreeSkinData();
    if (!skin.LoadSkin(false)) state.SkipWithError("the skin did not load");
    benchmark::DoNotOptimize(skin.Images.data());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(LargeSkinFile()));
}
BENCHMARK(LoadLargeSkin)->Unit(benchmark::kMillisecond);

// Loading, then decoding every entry's picture as the skin image controls of a window do.
void LoadLargeSkinAndDecodeImages(benchmark::State& state) {
  TSkinData skin;
  skin.SelectSkinFile(LargeSkinFile());
  for (auto _ : state) {
    skin.FreeSkinData();
    skin.LoadSkin(false);
    std::unique_ptr<TExtPicture> picture;
    for (const auto& entry : skin.Entries) skin.GetEntryPicture(picture, entry->Name);
    benchmark::DoNotOptimize(picture.get());
  }
}
BENCHMARK(LoadLargeSkinAndDecodeImages)->Unit(benchmark::kMillisecond);

void EdgeEffect(benchmark::State& state) {
  const auto kind = static_cast<TEdgeKind>(state.range(0));
  TPixelBuffer picture = FramePiece(0);
  for (auto _ : state) {
    DrawEdgeEffect(picture, kind, 0, 0, Width, Height, 0x301808, 0xFFFFFF, 40);
    benchmark::DoNotOptimize(picture.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(EdgeEffect)->Arg(static_cast<int>(TEdgeKind::Bottom))->Arg(static_cast<int>(TEdgeKind::BottomRight))
    ->Unit(benchmark::kMillisecond);

// The same edge through the skin image control's transform callback, bitmap conversions included.
void TransformPictureBrdTop(benchmark::State& state) {
  TSkinNew skin;
  const TPixelBuffer piece = FramePiece(0);
  const std::vector<std::string> lines = {"brdTop(0,0,1920,200)"};
  bool noX = false, noY = false;
  for (auto _ : state) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(piece);
    bitmap = skin.TransformPicture(std::move(bitmap), lines, noX, noY);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(TransformPictureBrdTop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
