// The sidebar's update notice: hidden without a newer version, its title and tooltip per state, and its click.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/ui/kit/application_palette.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/update/update_available_notice.h"
#include "tests/app/ui/update/update_rig.h"

namespace pendrel {
namespace {

using test::installableFeed;

// A column like the sidebar's bottom bar: the notice above a fixed row.
struct Bar {
  explicit Bar(UpdateChecker& checker) {
    widget.resize(220, 100);
    auto* column = new QVBoxLayout(&widget);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    notice = new UpdateAvailableNotice(checker, &widget);
    column->addWidget(notice);
    row = new QWidget(&widget);
    row->setFixedHeight(26);
    column->addWidget(row);
    column->addStretch(1);
    widget.show();
  }

  std::vector<QString> texts() const { return {QString::fromStdString(notice->look().title), notice->version()}; }

  // The row's top once the layout has answered the notice's last show or hide, which it does on a posted event.
  int rowTop() {
    widget.layout()->activate();
    return row->y();
  }

  QWidget widget;
  UpdateAvailableNotice* notice;
  QWidget* row;
};

TEST(UpdateNoticeTest, TheNoticeFollowsTheCheckerAndTakesNoSpaceWithoutAnUpdate) {
  test::UpdateRig rig;
  Bar bar(*rig.checker);
  EXPECT_FALSE(bar.notice->isVisible());
  // The row below takes the top of the bar.
  EXPECT_EQ(bar.rowTop(), 10);

  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  ASSERT_TRUE(bar.notice->isVisible());
  EXPECT_EQ(bar.texts(), (std::vector<QString>{QString::fromUtf8("Getting update\u2026"), "1.2.0"}));
  EXPECT_EQ(bar.notice->accessibleName(), QString::fromUtf8("Getting update\u2026: Quillfen 1.2.0"));
  // The whole width of the bar, inside its margins, above the row.
  EXPECT_EQ(bar.notice->width(), 220 - 24);
  EXPECT_EQ(bar.rowTop(), 10 + bar.notice->height() + 8);

  rig.report(0.374);
  EXPECT_EQ(bar.texts(), (std::vector<QString>{"Downloading 37%", "1.2.0"}));
  EXPECT_EQ(bar.notice->toolTip(), "Downloading Quillfen 1.2.0. Click to see what's new.");
  rig.prepareSteps.push(test::finishStep("/apps/.Quillfen-update/1.2.0/Quillfen"));
  ASSERT_TRUE(rig.installIs(InstallState::ready("/apps/.Quillfen-update/1.2.0/Quillfen")));
  EXPECT_EQ(bar.texts(), (std::vector<QString>{"Restart to Update", "1.2.0"}));
  EXPECT_EQ(bar.notice->look().icon, UpdateNoticeLook::Icon::restart);

  // A check that finds nothing newer takes the notice away again.
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.0.0")));
  EXPECT_FALSE(bar.notice->isVisible());
  EXPECT_EQ(bar.rowTop(), 10);
}

TEST(UpdateNoticeTest, TheTitleShowsWholeFirstAndTheVersionInWhatIsLeft) {
  struct Case {
    std::string version;
    bool versionWhole;
  };
  const Case cases[] = {{"99.0.0", true}, {"1.2.10", true}, {std::string(300, '9'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version.substr(0, 20));
    test::UpdateRig rig;
    Bar bar(*rig.checker);
    ASSERT_TRUE(rig.automaticCheck(installableFeed(c.version)));
    bar.widget.layout()->activate();
    const UpdateAvailableNotice::Shown shown = bar.notice->shown();
    EXPECT_EQ(shown.title, QString::fromStdString(bar.notice->look().title));
    if (c.versionWhole) {
      EXPECT_EQ(shown.version, QString::fromStdString(c.version));
    } else {
      // Cut to what the title leaves, down to nothing at all.
      EXPECT_LT(shown.version.size(), 300) << shown.version.toStdString();
    }
    EXPECT_LE(bar.notice->width(), bar.widget.width());
  }
}

TEST(UpdateNoticeTest, AClickRestartsWhenReadyAndOtherwiseOpensTheAlert) {
  test::UpdateRig rig;
  Bar bar(*rig.checker);
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.prepareSteps.push(test::failStep("The download failed. The request timed out."));
  ASSERT_TRUE(rig.installIs(InstallState::failed("The download failed. The request timed out.")));
  EXPECT_EQ(bar.texts(), (std::vector<QString>{"Update available", "1.2.0"}));
  QTest::mouseClick(bar.notice, Qt::LeftButton, {}, bar.notice->rect().center());
  ASSERT_EQ(rig.alerts.size(), 1u);
  EXPECT_EQ(rig.alerts[0].message, "Quillfen 1.2.0 is available");

  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.prepareSteps.push(test::finishStep("/apps/.Quillfen-update/1.2.0/Quillfen"));
  ASSERT_TRUE(rig.installIs(InstallState::ready("/apps/.Quillfen-update/1.2.0/Quillfen")));
  // The plate's rounded corner is no part of the button. (QTest reads the point 0, 0 as the centre.)
  QTest::mouseClick(bar.notice, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(rig.quits, 0);
  QTest::mouseClick(bar.notice, Qt::LeftButton, {}, bar.notice->rect().center());
  EXPECT_EQ(rig.alerts.size(), 1u);
  EXPECT_EQ(rig.quits, 1);
}

TEST(UpdateNoticeTest, ThePlateIsTheSelectedSidebarColourAndItsTextsWhiteInEitherAppearance) {
  test::UpdateRig rig;
  Bar bar(*rig.checker);
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  // Drawn in white over the plate whatever the appearance: the title's and the version's brightest pixels.
  for (const bool dark : {false, true}) {
    QApplication::setPalette(ApplicationPalette::make(dark));
    const QImage drawn = bar.notice->grab().toImage();
    const auto brightest = [&](int from, int to) {
      int found = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = from; x < to; ++x) found = std::max(found, drawn.pixelColor(x, y).lightness());
      }
      return found;
    };
    EXPECT_GT(brightest(31, 100), 200) << (dark ? "dark" : "light");
    EXPECT_GT(brightest(drawn.width() - 40, drawn.width() - 10), 110) << (dark ? "dark" : "light");
  }
  const QImage image = bar.notice->grab().toImage();
  EXPECT_EQ(image.pixelColor(image.width() / 2, 2), QColor("#2A2A2E"));
  EXPECT_EQ(bar.notice->height(), 7 + std::max(14, QFontMetrics(systemFont(12, QFont::Medium)).height()) + 7);
}

}  // namespace
}  // namespace pendrel
