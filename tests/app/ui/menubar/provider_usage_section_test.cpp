// The provider usage section on a page: nothing without cards, closed cards that open by a click and stay open until the page changes, and scoped cards.
#include "app/ui/menubar/provider_usage_section.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "app/model/core/snapshot.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/menubar/provider_disclosure.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

PyDecimal d(const char* text) { return *PyDecimal::fromText(text); }

Snapshot usageSnapshot() {
  ProviderUsage::Account fal;
  fal.provider = AIProvider::fal;
  fal.from = "2024-05-01";
  fal.until = "2024-06-01";
  fal.fetchedAt = 1717243200;
  fal.totals = {{{"USD", d("3.75")}}, {}, false};
  fal.keys = {{"k1", "Production", "Alpha", std::nullopt, {{{"USD", d("2.5")}}, {}, false}},
              {"k2", "Staging", std::nullopt, std::nullopt, {{{"USD", d("1.25")}}, {}, false}}};
  fal.unassigned = {{{"USD", d("1.25")}}, {}, false};
  fal.models = {{"fal-ai/flux", "fal-ai/flux", std::nullopt, std::nullopt, fal.totals}};
  Snapshot snapshot;
  snapshot.start = "2024-05-01";
  snapshot.endExclusive = "2024-06-01";
  snapshot.providerUsage = std::vector<ProviderUsage::Account>{fal};
  return snapshot;
}

// What the labels and the selectable names show.
QStringList texts(const QWidget& widget) {
  QStringList out;
  for (const QLabel* label : widget.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&widget)) out << label->text();
  }
  for (const SelectableText* text : widget.findChildren<SelectableText*>()) {
    if (text->isVisibleTo(&widget)) out << text->text();
  }
  return out;
}

class ProviderUsageSectionTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  FocusRecorder recorder;
  LedgerModel model;
  Dashboard dashboard{recorder, model};

  std::unique_ptr<QWidget> section(const Snapshot& snapshot, const std::optional<std::set<std::string>>& projects) {
    std::unique_ptr<QWidget> made(providerUsageSection(dashboard, snapshot, projects));
    if (made) made->show();
    return made;
  }
};

TEST_F(ProviderUsageSectionTest, CardsStartClosedAndStayOpenAcrossRebuildsOfThePage) {
  const Snapshot snapshot = usageSnapshot();
  auto first = section(snapshot, std::nullopt);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(texts(*first).contains("AI provider usage"));
  auto* card = first->findChild<ProviderDisclosure*>();
  ASSERT_NE(card, nullptr);
  // Its rows are made only when it opens.
  EXPECT_EQ(card->content(), nullptr);
  EXPECT_TRUE(texts(*first).contains("USD 3.75"));
  EXPECT_FALSE(texts(*first).contains("Production"));

  // A click on the header opens the card.
  QTest::mouseClick(card->label(), Qt::LeftButton);
  EXPECT_TRUE(card->content()->isVisible());
  const QStringList opened = texts(*first);
  for (const char* shown : {"Synced 2024-05-01 through 2024-05-31 UTC", "API keys", "Production", "Staging",
                            "Unassigned usage", "Models", "fal-ai/flux"}) {
    EXPECT_TRUE(opened.contains(shown)) << shown;
  }

  // A new snapshot rebuilds the section: the card is still open.
  first.reset();
  auto second = section(snapshot, std::nullopt);
  EXPECT_TRUE(second->findChild<ProviderDisclosure*>()->isOpen());
  // Another page starts closed.
  dashboard.showPage(Page::review());
  auto third = section(snapshot, std::nullopt);
  EXPECT_FALSE(third->findChild<ProviderDisclosure*>()->isOpen());
}

TEST_F(ProviderUsageSectionTest, AProjectPageShowsItsKeyAloneAndNoSectionWithoutOne) {
  const Snapshot snapshot = usageSnapshot();
  auto alpha = section(snapshot, std::set<std::string>{"Alpha"});
  ASSERT_NE(alpha, nullptr);
  alpha->findChild<ProviderDisclosure*>()->setOpen(true);
  const QStringList shown = texts(*alpha);
  EXPECT_TRUE(shown.contains("Production"));
  EXPECT_FALSE(shown.contains("Staging"));
  EXPECT_FALSE(shown.contains("Unassigned usage"));
  EXPECT_FALSE(shown.contains("Models"));
  EXPECT_EQ(alpha->findChild<QLabel*>("provider-card-value")->text(), "USD 2.50");

  EXPECT_EQ(section(snapshot, std::set<std::string>{"Beta"}), nullptr);
  EXPECT_EQ(section(Snapshot{}, std::nullopt), nullptr);
}

}  // namespace
}  // namespace pendrel
