// ReportDayPicker: a labelled date field that edits a "yyyy-MM-dd" day string.
#pragma once

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;

namespace pendrel {

// Shows the day of its string, today (in UTC) when the string is not a day
// it can read, and writes every picked day back as "yyyy-MM-dd". Days stay
// calendar dates throughout, so no zone can move them.
class ReportDayPicker : public QWidget {
  Q_OBJECT

 public:
  ReportDayPicker(const QString& label, const QString& day, QWidget* parent = nullptr);

  // The day string as last given or picked.
  const QString& day() const { return day_; }
  // Shows the day without reporting it as picked.
  void setDay(const QString& day);

  // The calendar date a day string shows: the lenient reading of the report
  // calendar ("2024-2-30" is 1 March), nothing when it cannot be read.
  static std::optional<QDate> shownDate(const QString& day);

  QDateEdit* dateEdit() const { return edit_; }
  QLabel* label() const { return label_; }

 signals:
  // A day the user picked.
  void dayChanged(const QString& day);

 private:
  QString day_;
  QLabel* label_;
  QDateEdit* edit_;
  bool showing_ = false;
};

}  // namespace pendrel
