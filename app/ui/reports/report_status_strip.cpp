// The status strip's figures, texts, progress and warnings.
#include "app/ui/reports/report_status_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/reports/report_model.h"

namespace pendrel {

namespace {

// A caption and its value on one baseline, read as one element.
QWidget* figure(const QString& caption, const QString& value, QWidget* parent) {
  auto* cell = new QWidget(parent);
  cell->setObjectName("report-figure");
  cell->setAccessibleName(caption + " " + value);
  auto* layout = new QHBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  layout->addWidget(new ThemedLabel(caption, TextStyle::caption, Theme::secondary, std::nullopt, cell), 0,
                    Qt::AlignBaseline);
  auto* shown = new ThemedLabel(value, TextStyle::callout, Theme::text, QFont::DemiBold, cell);
  shown->setFont(withTabularDigits(shown->font()));
  layout->addWidget(shown, 0, Qt::AlignBaseline);
  return cell;
}

QWidget* warning(const QString& text, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName("report-warning");
  line->setAccessibleName(text);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  const QColor amber = Theme::ink(Theme::Tint::amber).current();
  auto* symbol = new QLabel(line);
  symbol->setProperty("symbol", "exclamationmark.triangle");
  const int side = textFont(TextStyle::caption).pixelSize();
  symbol->setPixmap(Symbols::pixmap("exclamationmark.triangle", amber, side, line->devicePixelRatioF()));
  layout->addWidget(symbol, 0, Qt::AlignTop);
  auto* label = new ThemedLabel(text, TextStyle::caption, Theme::ink(Theme::Tint::amber), std::nullopt, line);
  label->setWordWrap(true);
  layout->addWidget(label, 1);
  return line;
}

}  // namespace

ReportStatusStrip::ReportStatusStrip(ReportModel& report, QWidget* parent)
    : QWidget(parent), report_(report), progress_(new BusyIndicator(this)) {
  setObjectName("report-status");
  setMinimumHeight(44);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 10, 16, 10);
  column->setSpacing(6);
  row_ = new QHBoxLayout;
  row_->setSpacing(18);
  row_->addSpacing(8);
  row_->addStretch(1);
  row_->addWidget(progress_);
  column->addLayout(row_);
  warnings_ = new QVBoxLayout;
  warnings_->setSpacing(6);
  column->addLayout(warnings_);
  for (auto changed : {&ReportModel::renderingChanged, &ReportModel::previewChanged, &ReportModel::loadingChanged,
                       &ReportModel::updatingChanged, &ReportModel::exportingPdfChanged}) {
    connect(&report_, changed, this, &ReportStatusStrip::refresh);
  }
  refresh();
}

void ReportStatusStrip::refresh() {
  delete figures_;
  figures_ = new QWidget(this);
  auto* figures = new QHBoxLayout(figures_);
  figures->setContentsMargins(0, 0, 0, 0);
  figures->setSpacing(18);
  if (report_.hasContent()) {
    if (const auto hours = report_.hoursText()) figures->addWidget(figure("Hours", *hours, figures_));
    if (const auto amount = report_.amountText()) figures->addWidget(figure("Amount", *amount, figures_));
    figures->addWidget(figure("Pages", QLocale().toString(report_.pageCount()), figures_));
  } else {
    auto* text = new ThemedLabel(report_.loading() ? QString::fromUtf8("Loading\u2026") : "Nothing to export yet",
                                 TextStyle::callout, Theme::secondary, std::nullopt, figures_);
    text->setObjectName("report-status-text");
    figures->addWidget(text);
  }
  row_->insertWidget(0, figures_);

  progress_->setVisible(report_.loading() || report_.updating() || report_.exportingPdf());
  progress_->setAccessibleName(report_.loading()        ? "Loading report rows"
                               : report_.exportingPdf() ? "Making the PDF"
                                                        : "Updating the preview");

  while (QLayoutItem* item = warnings_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // A PDF export whose document is still being made, on a line of its own so that the figures keep their room.
  if (report_.exportingPdf()) {
    auto* exporting = new ThemedLabel(QString::fromUtf8("Making the PDF\u2026"), TextStyle::callout, Theme::secondary,
                                      std::nullopt, this);
    exporting->setObjectName("report-export-status");
    warnings_->addWidget(exporting);
  }
  for (const QString& text : report_.warningTexts()) warnings_->addWidget(warning(text, this));
}

}  // namespace pendrel
