#include "app/ui/editors/client_editor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <set>

#include "app/ui/editors/icon_file.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_message.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

QImage filled(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// The largest difference of any channel of any pixel; 256 when the sizes differ.
int maxDifference(const QImage& first, const QImage& second) {
  if (first.size() != second.size()) return 256;
  const QImage a = first.convertToFormat(QImage::Format_ARGB32);
  const QImage b = second.convertToFormat(QImage::Format_ARGB32);
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
        most = std::max(most, std::abs(d));
      }
    }
  }
  return most;
}

// The image as a JPEG file whose EXIF orientation (1 to 8) asks for a turn. Qt's writer turns the pixels
// instead of recording the turn, so the EXIF segment, holding the orientation alone, goes in after the start marker.
QString turnedJpeg(const QImage& image, int orientation, const QString& path) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(QImageWriter(&buffer, "jpeg").write(image));
  const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0,                     // APP1, its length
                       'M', 'M', 0, 42, 0, 0, 0, 8,                                       // big-endian TIFF header
                       0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(orientation), 0, 0,  // one entry: orientation
                       0, 0, 0, 0};                                                       // no further entries
  jpeg.insert(2, exif, sizeof exif);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(jpeg);
  return path;
}

class ClientEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }

  QString saved(const QImage& image, const char* name, const char* format = "png") {
    const QString path = QString::fromStdString((folder / name));
    EXPECT_TRUE(image.save(path, format));
    return path;
  }

  test::TempFolder folder;
};

TEST_F(ClientEditorTest, TheSquareIsTheCentreScaledTo64RgbaPixels) {
  // 300 × 200: 50 columns cut at each side; the cut parts are red.
  QImage wide = filled(300, 200, Qt::green);
  for (int x : {0, 49, 250, 299}) {
    for (int y = 0; y < 200; ++y) wide.setPixelColor(x, y, Qt::red);
  }
  // 201 × 200: the offset rounds down, so only the last (red) column goes.
  QImage odd = filled(201, 200, Qt::green);
  for (int y = 0; y < 200; ++y) odd.setPixelColor(200, y, Qt::red);
  for (const QImage& source : {wide, odd, filled(32, 32, Qt::green), filled(1, 1, Qt::green)}) {
    SCOPED_TRACE(source.width());
    const std::optional<IconFile::Square> square = IconFile::squarePNG(source);
    ASSERT_TRUE(square);
    // Read from a file, the square is clipped while decoding: the same pixels.
    const QImage read = IconFile::readSquare(saved(source, "source.png"));
    const std::optional<IconFile::Square> fromFile = IconFile::squarePNG(read);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(read.width(), read.height());
    EXPECT_EQ(maxDifference(fromFile->image, square->image), 0);
    EXPECT_EQ(square->image.size(), QSize(64, 64));
    const QImage decoded = QImage::fromData(square->png, "PNG");
    EXPECT_EQ(decoded.size(), QSize(64, 64));
    EXPECT_TRUE(decoded.hasAlphaChannel());
    // Colour type 6 in the IHDR: RGBA.
    EXPECT_EQ(square->png.at(25), 6);
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y < 64; ++y) ASSERT_LT(decoded.pixelColor(x, y).red(), 8) << x << "," << y;
    }
  }
  EXPECT_FALSE(IconFile::squarePNG(QImage()));
}

TEST_F(ClientEditorTest, AJpegIsTurnedAsItsExifSaysAndATextFileIsNoImage) {
  // A 40 × 20 JPEG (left half red, right half blue) whose EXIF orientation 6 turns it upright to 20 × 40.
  QImage source = filled(40, 20, Qt::blue);
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 20; ++y) source.setPixelColor(x, y, Qt::red);
  }
  const QString path = turnedJpeg(source, 6, QString::fromStdString(folder / "turned.jpg"));
  EXPECT_EQ(QImageReader(path).transformation(), QImageIOHandler::TransformationRotate90);
  const QImage read = IconFile::readSquare(path);
  EXPECT_EQ(read.size(), QSize(20, 20));
  // Turned clockwise, the red half is on top: the centre square is half red, half blue.
  const QImage icon = IconFile::squarePNG(read)->image;
  EXPECT_GT(icon.pixelColor(32, 2).red(), 200);
  EXPECT_GT(icon.pixelColor(32, 61).blue(), 200);

  const QString text = QString::fromStdString((folder / "notes.png"));
  QFile notes(text);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("not an image at all");
  notes.close();
  EXPECT_TRUE(IconFile::readSquare(text).isNull());
}

// The file read whole and turned, then cropped by squarePNG: what the clipped reading must match.
std::optional<IconFile::Square> squareOfWholeFile(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return IconFile::squarePNG(reader.read());
}

// Every turn moves the centre square's offsets, which round down in the turned image, to another side of the stored
// one. A grainy 43 × 40 image is clipped without scaling, so a square one pixel off shows; a 203 × 150 image of four
// coloured quarters is scaled while decoding, where a wrong turn swaps the quarters.
TEST_F(ClientEditorTest, TheSquareIsClippedWhereTheTurnedImageHasItInEveryOrientation) {
  QImage grainy(43, 40, QImage::Format_RGB32);
  QRandomGenerator grain(11);
  for (int y = 0; y < grainy.height(); ++y) {
    for (int x = 0; x < grainy.width(); ++x) grainy.setPixel(x, y, grain.generate() | 0xFF000000u);
  }
  QImage quarters(203, 150, QImage::Format_RGB32);
  for (int y = 0; y < quarters.height(); ++y) {
    for (int x = 0; x < quarters.width(); ++x) {
      const bool right = x >= quarters.width() / 2;
      const bool lower = y >= quarters.height() / 2;
      quarters.setPixelColor(x, y, lower ? (right ? Qt::white : Qt::blue) : (right ? Qt::green : Qt::red));
    }
  }
  std::set<int> turns;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const QString small = turnedJpeg(grainy, orientation, QString::fromStdString(folder / "grainy.jpg"));
    turns.insert(int(QImageReader(small).transformation()));
    const QImage clipped = IconFile::readSquare(small);
    EXPECT_EQ(clipped.size(), QSize(40, 40));
    EXPECT_LE(maxDifference(IconFile::squarePNG(clipped)->image, squareOfWholeFile(small)->image), 2);

    const QString large = turnedJpeg(quarters, orientation, QString::fromStdString(folder / "quarters.jpg"));
    const QImage scaled = IconFile::readSquare(large);
    EXPECT_EQ(scaled.size(), QSize(64, 64));
    const QImage icon = IconFile::squarePNG(scaled)->image;
    const QImage whole = squareOfWholeFile(large)->image;
    for (const QPoint point : {QPoint(12, 12), QPoint(52, 12), QPoint(12, 52), QPoint(52, 52)}) {
      EXPECT_LE(maxDifference(icon.copy(QRect(point, QSize(1, 1))), whole.copy(QRect(point, QSize(1, 1)))), 24)
          << point.x() << "," << point.y();
    }
  }
  // Every one of the eight turns was read.
  EXPECT_EQ(turns.size(), 8u);
}

TEST_F(ClientEditorTest, AChosenImageIsWrittenAsAPrivateFreshPngAndHandedBack) {
  test::TempFolder icons;
  const QString iconFolder = QString::fromStdString(icons.path());
  std::vector<QString> picks = {saved(filled(300, 200, Qt::green), "a.png"),
                                QString::fromStdString((folder / "missing.png")), QString(),
                                saved(filled(90, 120, Qt::blue), "b.jpg", "jpeg")};
  std::size_t next = 0;
  std::vector<EditorCommands::ClientResult> results;
  std::unique_ptr<SheetFrame> sheet(clientEditor(
      "Acme", [&](const EditorCommands::ClientResult& result) { results.push_back(result); }, iconFolder,
      [&](QWidget*) { return picks.at(next++); }));
  sheet->show();
  EXPECT_EQ(sheet->header()->titleLabel()->fullText(), "Acme");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  auto* message = sheet->findChild<SheetMessage*>();
  const auto link = [&] {
    for (SheetButton* button : sheet->findChildren<SheetButton*>()) {
      if (button->kind() == SheetButton::Kind::link) return button;
    }
    return static_cast<SheetButton*>(nullptr);
  };
  EXPECT_EQ(link()->text(), "Choose\u2026");

  link()->click();
  EXPECT_EQ(link()->text(), "Change\u2026");
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  link()->click();  // missing: the failure shows, the icon stays
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->message(), "Quillfen could not read that image.");
  link()->click();  // cancelled: nothing changes
  EXPECT_EQ(message->message(), "Quillfen could not read that image.");
  link()->click();
  EXPECT_FALSE(message->isVisible());

  QTest::keyClick(sheet->findChild<SheetTextField*>()->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].name, "Acme");
  ASSERT_TRUE(results[0].icon);
  const QStringList written = QDir(iconFolder).entryList(QDir::Files);
  ASSERT_EQ(written.size(), 2);
  const QRegularExpression pattern(
      "^pendrel-icon-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$");
  for (const QString& name : written) EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
  const QFileInfo handed(QString::fromStdString(*results[0].icon));
  EXPECT_EQ(handed.absolutePath(), QDir(iconFolder).absolutePath());
  EXPECT_EQ(handed.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                               QFileDevice::WriteUser);
  EXPECT_EQ(QImage(handed.filePath()).size(), QSize(64, 64));

  // Removing hands back the empty text.
  for (SheetButton* button : sheet->findChildren<SheetButton*>()) {
    if (button->text() == "Remove") button->click();
  }
  sheet->primaryButton()->click();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].icon, "");
  EXPECT_TRUE(sheet->isVisible());
}

}  // namespace
}  // namespace pendrel
