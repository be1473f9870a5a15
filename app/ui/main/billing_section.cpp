// The billing section: heading, client cards with their lines, cap and total rows, and the exchange-rate link.
#include "app/ui/main/billing_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/model/core/display_format.h"
#include "app/navigation/billing_texts.h"
#include "app/navigation/settings_keys.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/core/isolated_name.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/page_parts.h"

namespace pendrel {

namespace {

// A row of a text at the leading edge and an amount at the trailing one.
QWidget* amountRow(const QString& text, const QString& amount, std::optional<QFont::Weight> weight, QMargins margins,
                   const char* name) {
  auto* row = new QWidget;
  row->setObjectName(name);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(margins);
  layout->addWidget(textLabel(text, TextStyle::body, Theme::text, weight, row));
  layout->addStretch(1);
  ThemedLabel* figure = textLabel(amount, TextStyle::body, Theme::text, weight, row);
  figure->setObjectName("amount");
  showAsFigure(*figure);
  layout->addWidget(figure);
  return row;
}

QWidget* clientCard(const BillingSummary& billing, const BillingSummary::ClientBill& bill, bool heading,
                    bool showTotals) {
  const std::string locale = displayLocale();
  auto* card = new RoundedFill(Theme::controlBackground, 8);
  card->setObjectName("client-bill");
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (heading) {
    QLabel* name = textLabel(qText(BillingTexts::clientHeading(bill)), TextStyle::headline, Theme::text, std::nullopt, card);
    name->setObjectName("client-heading");
    name->setContentsMargins(16, 9, 16, 9);
    column->addWidget(name);
    column->addWidget(divider(card));
  }
  for (const BillingSummary::ProjectBill& project : bill.projects) {
    for (const BillingSummary::Line& line : project.lines) {
      column->addWidget(billingLine(project.project, line, billing.currency));
      column->addWidget(divider(card));
    }
  }
  if (const auto reduction = BillingTexts::capReduction(bill, billing.currency, locale)) {
    column->addWidget(amountRow(qText(BillingTexts::capTitle(bill, billing.currency, locale)), qText(*reduction),
                                std::nullopt, {16, 8, 16, 8}, "cap-row"));
    column->addWidget(divider(card));
  }
  if (showTotals) {
    column->addWidget(
        amountRow("Total", qText(costText(bill.total, billing.currency, locale)), QFont::DemiBold, {16, 9, 16, 9},
                  "total-row"));
  }
  return card;
}

}  // namespace

QWidget* billingLine(const std::string& project, const BillingSummary::Line& line, const std::string& currency) {
  const std::string locale = displayLocale();
  auto* row = new QWidget;
  row->setObjectName("billing-line");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 8, 16, 8);
  layout->setSpacing(10);
  layout->addWidget(new ColorDot(ProjectColor::color(qText(project)), 8, row));
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  const QString title = qText(isolatedName(project) + " \u00B7 " + BillingTexts::lineTitle(line));
  const QString detail = qText(BillingTexts::lineDetail(line, currency, locale));
  QLabel* heading = textLabel(title, TextStyle::body, Theme::text, std::nullopt, row);
  heading->setObjectName("line-title");
  lines->addWidget(heading);
  QLabel* below = textLabel(detail, TextStyle::caption, Theme::secondary, std::nullopt, row);
  below->setObjectName("line-detail");
  lines->addWidget(below);
  layout->addLayout(lines);
  layout->addStretch(1);
  const QString amount = qText(BillingTexts::lineAmount(line, currency, locale));
  ThemedLabel* figure = textLabel(amount, TextStyle::body, Theme::text, std::nullopt, row);
  figure->setObjectName("amount");
  showAsFigure(*figure);
  layout->addWidget(figure);
  row->setAccessibleName(title + " " + detail + " " + amount);
  return row;
}

QWidget* billingSection(Dashboard& dashboard, const BillingSummary& billing, const QString& title,
                        const std::vector<BillingSummary::ClientBill>& clients, const std::optional<Sheet>& edit,
                        bool showTotals) {
  auto* section = new QWidget;
  section->setObjectName("billing-section");
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* heading = new QHBoxLayout;
  heading->addWidget(new HeadingLabel(title, 15, section));
  heading->addStretch(1);
  if (edit) {
    auto* rates = new SheetButton(QString::fromUtf8("Billing rates\u2026"), SheetButton::Kind::secondary, section);
    rates->setObjectName("billing-rates");
    holdWhileBusy(*rates, dashboard.model());
    QObject::connect(rates, &SheetButton::clicked, &dashboard, [&dashboard, sheet = *edit] { dashboard.setSheet(sheet); });
    heading->addWidget(rates);
  }
  column->addLayout(heading);

  if (clients.empty()) {
    column->addWidget(textLabel("No billable time or agent work in this period.", TextStyle::body, Theme::secondary,
                                std::nullopt, section));
  }
  const bool headings = BillingTexts::showsClientHeading(showTotals, clients.size(), edit.has_value());
  for (const BillingSummary::ClientBill& bill : clients) column->addWidget(clientCard(billing, bill, headings, showTotals));

  if (billing.needsExchangeRate) {
    auto* link = new SheetButton(QString::fromUtf8("Usage lines need a USD exchange rate: set it in Settings \u2192 AI costs"),
                                 SheetButton::Kind::link, section);
    link->setObjectName("exchange-rate-link");
    link->setFont(textFont(TextStyle::callout));
    QObject::connect(link, &SheetButton::clicked, &dashboard,
                     [&dashboard] { dashboard.openSettings(SettingsKeys::pricingSettingsTab); });
    column->addWidget(link, 0, Qt::AlignLeft);
  }
  return section;
}

}  // namespace pendrel
