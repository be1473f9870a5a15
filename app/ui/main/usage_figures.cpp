// Figure cells, figure bands, share bars, usage rows and the usage summary.
#include "app/ui/main/usage_figures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/core/display_format.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/page_parts.h"

namespace pendrel {

namespace {

// A label of fixed width whose text sits at its trailing edge, with digits of equal width.
QLabel* trailing(const QString& text, int width, ThemeColor color, QWidget* parent) {
  QLabel* label = textLabel(text, TextStyle::body, color, std::nullopt, parent);
  label->setFont(withTabularDigits(label->font()));
  label->setFixedWidth(width);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The agent's symbol on a rounded block, 26 across.
class AgentIcon : public QLabel {
 public:
  AgentIcon(const std::string& symbol, QWidget* parent) : QLabel(parent), symbol_(symbol) {
    setFixedSize(26, 26);
    setProperty("symbol", QString::fromStdString(symbol));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRect(QRectF(rect()), 7), Theme::block.current());
    constexpr int side = 12;
    painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                       Symbols::pixmap(symbol_, Theme::text.current(), side, devicePixelRatioF()));
  }

 private:
  std::string symbol_;
};

}  // namespace

QWidget* figureCell(const QString& title, const QString& value, const std::optional<QString>& detail) {
  auto* cell = new QWidget;
  cell->setObjectName("figure-cell");
  cell->setMinimumHeight(60);
  cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(16, 0, 16, 0);
  column->setSpacing(4);
  column->setAlignment(Qt::AlignTop);
  column->addWidget(textLabel(title, TextStyle::subheadline, Theme::secondary, std::nullopt, cell));
  QLabel* figure = textLabel(value, TextStyle::title2, Theme::text, QFont::DemiBold, cell);
  figure->setObjectName("figure-value");
  figure->setFont(withTabularDigits(figure->font()));
  column->addWidget(figure);
  if (detail) {
    QLabel* line = textLabel(*detail, TextStyle::caption, Theme::secondary, std::nullopt, cell);
    line->setObjectName("figure-detail");
    // One line: a long detail is cut by the cell rather than widening it.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(line);
  }
  cell->setAccessibleName(title + " " + value + (detail ? " " + *detail : QString()));
  return cell;
}

QWidget* figureBand(const std::vector<QWidget*>& cells, int inset, qreal radius) {
  auto* band = new RoundedFill(Theme::controlBackground, radius);
  band->setObjectName("figure-band");
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(0, inset, 0, inset);
  row->setSpacing(0);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) row->addWidget(verticalDivider(37, band), 0, Qt::AlignVCenter);
    row->addWidget(cells[i], 1);
  }
  return band;
}

ShareBar::ShareBar(double share, double opacity, QWidget* parent) : QWidget(parent), share_(share), opacity_(opacity) {
  setFixedHeight(5);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qreal ShareBar::filledWidth() const { return std::clamp(share_, 0.0, 1.0) * width(); }

void ShareBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCapsule(painter, QRectF(rect()), Theme::block.current());
  if (filledWidth() <= 0) return;
  QColor accent = Theme::accent.current();
  accent.setAlphaF(float(opacity_));
  paintCapsule(painter, QRectF(0, 0, filledWidth(), height()), accent);
}

UsageRow::UsageRow(const std::string& agent, const AgentUsage* usage, std::int64_t maximum, std::string_view locale,
                   QWidget* parent)
    : QWidget(parent), agent_(agent), values_(UsageTexts::row(agent, usage, maximum, locale)) {
  setObjectName("usage-row");
  setFixedHeight(49);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  icon_ = new AgentIcon(values_.symbol, this);
  row->addWidget(icon_);
  QLabel* name = textLabel(qText(values_.name), TextStyle::body, Theme::text, QFont::Medium, this);
  name->setFixedWidth(102);
  row->addWidget(name);
  bar_ = new ShareBar(values_.share, values_.barOpacity, this);
  row->addWidget(bar_, 1);
  tokens_ = trailing(qText(values_.tokensText), 116, Theme::text, this);
  tokens_->setToolTip(plainToolTip(qText(values_.tokensHelp)));
  row->addWidget(tokens_);
  api_ = trailing(qText(values_.apiValue), 98, Theme::text, this);
  api_->setToolTip("API equivalent");
  row->addWidget(api_);
  runtime_ = trailing(qText(values_.runtime), 90, Theme::secondary, this);
  runtime_->setToolTip(plainToolTip(qText(values_.runtimeHelp)));
  row->addWidget(runtime_);
  setAccessibleName(qText(values_.name + " " + values_.tokensText + " " + values_.apiValue + " " + values_.runtime));
}

void addUsageRows(QLayout* layout, const Summary& summary, std::string_view locale) {
  const std::int64_t maximum = summary.allTokens();
  for (const std::string& agent : UsageTexts::agentOrder(summary)) {
    const auto found = summary.agents.find(agent);
    layout->addWidget(new UsageRow(agent, found == summary.agents.end() ? nullptr : &found->second, maximum, locale));
    layout->addWidget(divider());
  }
}

QWidget* usageSummary(const Summary& summary, const std::string& currency, std::string_view locale) {
  auto* block = new QWidget;
  block->setObjectName("usage-summary");
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(figureBand(
      {figureCell("Human time", qText(hoursText(summary.humanHours))),
       figureCell("Actual expenses", qText(costText(summary.providerExpenses, currency, locale))),
       figureCell("API equivalent", qText(UsageTexts::apiEquivalentValue(summary.apiEquivalentUsd, locale)),
                  qText(UsageTexts::apiEquivalentDetail(summary.tokensWithoutApiPrice, locale)))},
      13));
  column->addWidget(divider(block));
  if (const auto estimate = UsageTexts::manualRateEstimate(summary, currency, locale)) {
    QLabel* line = textLabel(qText(*estimate), TextStyle::caption, Theme::secondary, std::nullopt, block);
    line->setObjectName("manual-rate-estimate");
    line->setContentsMargins(16, 8, 16, 8);
    column->addWidget(line);
    column->addWidget(divider(block));
  }
  addUsageRows(column, summary, locale);
  return block;
}

}  // namespace pendrel
