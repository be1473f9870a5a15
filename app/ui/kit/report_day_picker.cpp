// The labelled day field over a day string of the report calendar.
#include "app/ui/kit/report_day_picker.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QTimeZone>
#include <QVBoxLayout>

#include "app/ui/kit/core/report_calendar.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

ReportDayPicker::ReportDayPicker(const QString& label, const QString& day, QWidget* parent) : QWidget(parent) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(4);
  label_ = new ThemedLabel(label, TextStyle::caption, SheetTheme::muted, QFont::Medium, this);
  label_->setFont(systemFont(11, QFont::Medium));
  edit_ = new QDateEdit(this);
  edit_->setCalendarPopup(true);
  edit_->setTimeSpec(Qt::UTC);
  // The report calendar counts from year 1; the field's own floor is 1752.
  edit_->setMinimumDate(QDate(100, 1, 1));
  edit_->setAccessibleName(label + QStringLiteral(" day"));
  stack->addWidget(label_);
  stack->addWidget(edit_);
  setDay(day);
  connect(edit_, &QDateEdit::dateChanged, this, [this](QDate date) {
    if (showing_) return;
    day_ = QString::fromStdString(ReportCalendar::text(date.year(), date.month(), date.day()));
    emit dayChanged(day_);
  });
}

void ReportDayPicker::setDay(const QString& day) {
  day_ = day;
  showing_ = true;
  edit_->setDate(shownDate(day).value_or(QDateTime::currentDateTimeUtc().date()));
  showing_ = false;
}

std::optional<QDate> ReportDayPicker::shownDate(const QString& day) {
  const std::optional<std::int64_t> noon = ReportCalendar::date(day.toStdString());
  if (!noon) return std::nullopt;
  const QDate date = QDateTime::fromMSecsSinceEpoch(*noon, QTimeZone::utc()).date();
  if (!date.isValid()) return std::nullopt;
  return date;
}

}  // namespace pendrel
