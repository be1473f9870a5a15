#include "app/ui/editors/client_editor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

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
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(source));
  const QString path = QString::fromStdString((folder / "turned.jpg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(jpeg);
  file.close();
  const QImage read = IconFile::read(path);
  EXPECT_EQ(read.size(), QSize(20, 40));
  // Turned clockwise, the red half is on top: the centre square is half red, half blue.
  const QImage icon = IconFile::squarePNG(read)->image;
  EXPECT_GT(icon.pixelColor(32, 2).red(), 200);
  EXPECT_GT(icon.pixelColor(32, 61).blue(), 200);

  const QString text = QString::fromStdString((folder / "notes.png"));
  QFile notes(text);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("not an image at all");
  notes.close();
  EXPECT_TRUE(IconFile::read(text).isNull());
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
