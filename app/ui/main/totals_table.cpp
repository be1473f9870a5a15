// The totals table's header, row and project row.
#include "app/ui/main/totals_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/ui/kit/client_icon.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/page_parts.h"

namespace pendrel {

namespace {

constexpr int cellWidths[] = {90, 100, 110};
constexpr int chevronWidth = 12;

QLabel* cell(const QString& text, int width, TextStyle style, ThemeColor color, QWidget* parent) {
  QLabel* label = textLabel(text, style, color, std::nullopt, parent);
  label->setFixedWidth(width);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

QWidget* columnHeader(const QString& title) {
  auto* header = new QWidget;
  header->setObjectName("column-header");
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 4);
  row->setSpacing(12);
  row->addWidget(textLabel(title, TextStyle::caption, Theme::secondary, std::nullopt, header), 1);
  const char* titles[] = {"Time", "Agent tokens", "API equivalent"};
  for (int i = 0; i < 3; ++i) row->addWidget(cell(titles[i], cellWidths[i], TextStyle::caption, Theme::secondary, header));
  row->addSpacing(chevronWidth);
  return header;
}

TotalsRow::TotalsRow(const QString& title, const QString& subtitle, std::optional<QColor> dot,
                     const std::optional<QString>& client, const TotalsCells& cells, std::function<void()> action,
                     QWidget* parent)
    : QAbstractButton(parent) {
  setObjectName("totals-row");
  setCursor(Qt::PointingHandCursor);
  // The labels inside derive their text's role from this one: a button's would make it the button text's.
  setBackgroundRole(QPalette::Window);
  setAccessibleName(title);
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 10, 0, 10);
  row->setSpacing(12);

  auto* name = new QHBoxLayout;
  name->setSpacing(8);
  if (client) name->addWidget(new ClientIcon(*client, 24, true, this));
  if (dot) name->addWidget(new ColorDot(*dot, 9, this));
  auto* lines = new QVBoxLayout;
  lines->setSpacing(3);
  title_ = textLabel(title, TextStyle::body, Theme::text, QFont::Medium, this);
  subtitle_ = textLabel(subtitle, TextStyle::caption, Theme::secondary, std::nullopt, this);
  for (QLabel* line : {title_, subtitle_}) {
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(line);
  }
  name->addLayout(lines, 1);
  row->addLayout(name, 1);

  const QString texts[] = {qText(cells.time), qText(cells.tokens), qText(cells.api)};
  for (int i = 0; i < 3; ++i) {
    QLabel* figure = cell(texts[i], cellWidths[i], TextStyle::body, Theme::text, this);
    figure->setFont(withTabularDigits(figure->font()));
    cells_.push_back(figure);
    row->addWidget(figure);
  }
  QLabel* chevron = symbolLabel("chevron.right", Theme::tertiary, 10, this);
  chevron->setFixedWidth(chevronWidth);
  row->addWidget(chevron);
}

QString TotalsRow::title() const { return title_->text(); }
QString TotalsRow::subtitle() const { return subtitle_->text(); }

QStringList TotalsRow::cells() const {
  QStringList out;
  for (QLabel* figure : cells_) out << figure->text();
  return out;
}

QSize TotalsRow::sizeHint() const { return layout()->sizeHint(); }

void TotalsRow::paintEvent(QPaintEvent*) {
  // A plain button: only the press shows, as a faint block behind the row.
  if (!isDown()) return;
  QPainter painter(this);
  QColor fill = Theme::block.current();
  fill.setAlphaF(0.5f);
  painter.fillRect(rect(), fill);
}

TotalsRow* projectRow(Dashboard& dashboard, const Project& project, const Snapshot& snapshot) {
  const QString name = qText(project.name);
  return new TotalsRow(name, qText(projectSubtitle(project)), ProjectColor::color(name), std::nullopt,
                       totalsCells(totals({project}, snapshot), displayLocale()),
                       [&dashboard, page = Page::project(project.name)] { dashboard.showPage(page); });
}

}  // namespace pendrel
