// A client icon from a 24-megapixel photo: reading the JPEG, cropping, scaling and writing the 64-pixel PNG.
// The sheet waits on this on the GUI thread; the goal is under 250 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include "app/ui/editors/icon_file.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// A 6000 × 4000 JPEG at quality 90 whose gradients and grain keep the
// decoder as busy as a camera's photo.
QString photo(const test::TempFolder& folder) {
  QImage image(6000, 4000, QImage::Format_RGB32);
  QRandomGenerator grain(7);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int noise = int(grain.bounded(24));
      line[x] = qRgb((x / 24 + noise) & 0xFF, (y / 16 + noise) & 0xFF, ((x + y) / 40 + noise) & 0xFF);
    }
  }
  const QString path = QString::fromStdString(folder / "photo.jpg");
  image.save(path, "jpeg", 90);
  return path;
}

void BM_IconFromPhoto(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "icon_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  const test::TempFolder folder;
  const QString source = photo(folder);
  const QString icons = QString::fromStdString(folder.path());
  for (auto _ : state) {
    const std::optional<IconFile::Square> square = IconFile::squarePNG(IconFile::readSquare(source));
    if (!square) {
      state.SkipWithError("the photo did not read");
      return;
    }
    const IconFile::Written written = IconFile::write(square->png, icons);
    if (!written.path) {
      state.SkipWithError("the icon was not written");
      return;
    }
    benchmark::DoNotOptimize(written);
    QFile::remove(*written.path);
  }
}
BENCHMARK(BM_IconFromPhoto)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pendrel
