// Tests of project colours, the shared choices, client icons and menu dots.
#include "app/ui/kit/project_color.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/client_icon.h"
#include "app/ui/kit/theme.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// Each test starts and ends with no chosen colours or icons, in the dark appearance.
class ProjectColorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::application();
    AppearanceService::shared().force(true);
    ProjectColor::choices().update({});
  }
  void TearDown() override {
    ProjectColor::choices().update({});
    AppearanceService::shared().force(std::nullopt);
  }
};

// True when each channel is within `tolerance` of the expected one.
bool near(const QColor& actual, const QColor& expected, int tolerance = 2) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

// `color` at `opacity` over opaque white.
QColor overWhite(const QColor& color, qreal opacity) {
  const auto mix = [&](int channel) { return qRound(channel * opacity + 255 * (1 - opacity)); };
  return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

QImage whiteImage(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

int pixelsNear(const QImage& image, const QColor& color, int tolerance = 40) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += near(image.pixelColor(x, y), color, tolerance) ? 1 : 0;
  }
  return count;
}

TEST_F(ProjectColorTest, ColourTextsBecomeOpaqueSrgbColoursAndBack) {
  struct Case {
    QString text;
    std::optional<QColor> expected;
  };
  const Case cases[] = {
      {"##3478F6#", QColor(0x34, 0x78, 0xF6)},
      {"#3478f6", QColor(0x34, 0x78, 0xF6)},
      {"+12345", QColor(0x01, 0x23, 0x45)},
      {"-12345", std::nullopt},
      {" 3478F6", std::nullopt},
      {"0x3478", std::nullopt},
      {"#3478F6FF", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colorFromHex(c.text), c.expected) << c.text.toStdString();
  }
  EXPECT_EQ(hexString(*colorFromHex("#3478f6")), "#3478F6");
  EXPECT_EQ(hexString(QColor(Qt::red).toHsl()), "#FF0000");
  EXPECT_EQ(hexString(QColor::fromRgbF(0.5f, 0.0f, 1.0f)), "#8000FF");
  EXPECT_EQ(hexString(QColor()), std::nullopt);
}

TEST_F(ProjectColorTest, AutomaticColoursFollowThePaletteAndTheAppearance) {
  struct Case {
    QString name;
    ThemeColor expected;
  };
  const Case cases[] = {
      {"abc", PlatformColors::pink},
      {"?", PlatformColors::purple},
      {"", PlatformColors::blue},
  };
  for (bool dark : {true, false}) {
    AppearanceService::shared().force(dark);
    for (const Case& c : cases) {
      EXPECT_EQ(ProjectColor::automatic(c.name), c.expected.resolve(dark)) << c.name.toStdString();
    }
  }
}

TEST_F(ProjectColorTest, AProjectsColourIsTheChosenOneElseItsAutomaticOne) {
  ProjectColor::choices().update({{"project", "abc", "#FF2D55", std::nullopt},
                                  {"project", "Bad", "#12G456", std::nullopt}});
  EXPECT_EQ(ProjectColor::color(QString("abc")), QColor(0xFF, 0x2D, 0x55));
  EXPECT_EQ(ProjectColor::color(QString("Bad")), ProjectColor::automatic("Bad"));
  EXPECT_EQ(ProjectColor::color(QString("?")), PlatformColors::purple.resolve(true));
  EXPECT_EQ(ProjectColor::color(std::nullopt), Theme::secondary.resolve(true));
}

TEST_F(ProjectColorTest, UpdatesAnnounceOnlyChangesAndAfterUnlocking) {
  ProjectColor::Choices choices;
  int announced = 0;
  std::optional<QString> seen;
  // Reading inside the handler would never return if the lock were still held.
  QObject::connect(&choices, &ProjectColor::Choices::changed, [&] {
    ++announced;
    seen = choices.hex("Site");
  });
  const std::vector<Appearance> records = {
      {"project", "Site", "#111111", std::nullopt},
      {"project", "Site", "#3478f6", std::nullopt},
      {"project", "Bad", "0x3478", std::nullopt},
      {"client", "Acme", "#FF0000", std::nullopt},
      {"client", "Beta", std::nullopt, "/icons/beta.png"},
  };
  choices.update(records);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(seen, "#3478f6");
  EXPECT_EQ(choices.color("Site"), QColor(0x34, 0x78, 0xF6));
  EXPECT_EQ(choices.hex("Bad"), std::nullopt);
  EXPECT_EQ(choices.color("Bad"), std::nullopt);
  EXPECT_EQ(choices.icon("Beta"), "/icons/beta.png");
  EXPECT_EQ(choices.icon("Acme"), std::nullopt);

  choices.update(records);
  EXPECT_EQ(announced, 1);
  // A client record with only a colour changes nothing either.
  std::vector<Appearance> more = records;
  more.push_back({"client", "Gamma", "#00FF00", std::nullopt});
  choices.update(more);
  EXPECT_EQ(announced, 1);

  choices.update({{"client", "Beta", std::nullopt, "/icons/other.png"}});
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(seen, std::nullopt);
  EXPECT_EQ(choices.color("Site"), std::nullopt);
  EXPECT_EQ(choices.icon("Beta"), "/icons/other.png");
}

TEST_F(ProjectColorTest, MenuDotsAreEightPointDotsInTheirOwnColourInEveryMode) {
  ProjectColor::choices().update({{"project", "Site", "#FF2D55", std::nullopt}});
  struct Case {
    QString project;
    QColor expected;
  };
  const Case cases[] = {
      {"Site", QColor(0xFF, 0x2D, 0x55)},
      {"abc", PlatformColors::pink.resolve(true)},
  };
  for (const Case& c : cases) {
    const QIcon dot = ProjectColor::menuDot(c.project);
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
      const QImage image = dot.pixmap(QSize(12, 12), 1.0, mode).toImage();
      ASSERT_EQ(image.size(), QSize(12, 12));
      EXPECT_EQ(image.pixelColor(6, 6), c.expected) << c.project.toStdString() << " mode " << mode;
      EXPECT_EQ(image.pixelColor(3, 6).alpha(), 255);
      EXPECT_EQ(image.pixelColor(1, 6).alpha(), 0);
      EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    }
  }
  // Asked for more room, a menu gets the 12-point image as it is.
  EXPECT_EQ(ProjectColor::menuDot("Site").actualSize(QSize(16, 16)), QSize(12, 12));
}

class ClientIconTest : public ProjectColorTest {
 protected:
  // An image three times as wide as high: red, blue, red thirds.
  std::string writeIcon() {
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(10, 0, 10, 10, Qt::blue);
    const std::string path = folder_ / "icon.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }

  QImage painted(const std::optional<QString>& client, bool showsImage = true) {
    QImage image = whiteImage(40);
    QPainter painter(&image);
    paintClientIcon(painter, QRectF(0, 0, 40, 40), client, showsImage);
    return image;
  }

  test::TempFolder folder_;
};

TEST_F(ClientIconTest, WithoutAnImageTheInitialIsDrawnOnItsTint) {
  const std::string icon = writeIcon();
  ProjectColor::choices().update({{"client", "abc", std::nullopt, icon},
                                  {"client", "Gone", std::nullopt, folder_ / "missing.png"},
                                  {"client", "Text", std::nullopt, folder_.write("note.png", "not an image")}});
  struct Case {
    std::optional<QString> client;
    bool showsImage;
    QColor color;
  };
  const Case cases[] = {
      {std::nullopt, true, PlatformColors::purple.resolve(true)},
      {QString("abc"), false, PlatformColors::pink.resolve(true)},
      {QString("Gone"), true, ProjectColor::automatic("Gone")},
      {QString("Text"), true, ProjectColor::automatic("Text")},
  };
  for (const Case& c : cases) {
    const QImage image = painted(c.client, c.showsImage);
    const std::string label = c.client.value_or("none").toStdString();
    // The tint fills the square but for its rounded corners (radius 8.8).
    EXPECT_TRUE(near(image.pixelColor(3, 20), overWhite(c.color, 0.16))) << label;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << label;
    // The letter, in the full colour, in the middle.
    EXPECT_GT(pixelsNear(image.copy(10, 10, 20, 20), c.color), 5) << label;
    EXPECT_EQ(pixelsNear(image, QColor(Qt::blue), 10), 0) << label;
  }
}

TEST_F(ClientIconTest, AnImageFillsTheSquareFromItsMiddle) {
  ProjectColor::choices().update({{"client", "abc", std::nullopt, writeIcon()}});
  const QImage image = painted(QString("abc"));
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(3, 20), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(36, 20), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(pixelsNear(image, QColor(Qt::red), 10), 0);
}

TEST_F(ClientIconTest, TheWidgetIsASquareOfItsSizeAndFollowsItsClient) {
  ProjectColor::choices().update({{"client", "abc", std::nullopt, writeIcon()}});
  ClientIcon icon(std::nullopt, 40);
  EXPECT_EQ(icon.size(), QSize(40, 40));
  EXPECT_EQ(ClientIcon(std::nullopt).sizeHint(), QSize(16, 16));
  const auto rendered = [&] {
    QImage image = whiteImage(40);
    icon.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
  };
  EXPECT_EQ(rendered().pixelColor(20, 20), painted(std::nullopt).pixelColor(20, 20));
  EXPECT_NE(rendered().pixelColor(20, 20), QColor(Qt::blue));
  icon.setClient(QString("abc"));
  EXPECT_EQ(icon.client(), "abc");
  EXPECT_EQ(rendered().pixelColor(20, 20), QColor(Qt::blue));
}

}  // namespace
}  // namespace pendrel
