// The custom date range sheet's two day pickers, its hint and its "Apply".
#include "app/ui/editors/custom_period_editor.h"

#include <QHBoxLayout>

#include <memory>

#include "app/ui/editors/core/custom_period_model.h"
#include "app/ui/editors/editor_fields.h"
#include "app/ui/kit/report_day_picker.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

SheetFrame* customPeriodEditor(const LedgerRange& range, std::function<void(const Period&)> apply, QWidget* parent) {
  auto* frame = new SheetFrame(SheetHeading{QStringLiteral("Custom date range")}, QStringLiteral("Apply"), parent, 400);
  auto model = std::make_shared<CustomPeriodModel>(CustomPeriodModel::starting(range));

  auto* row = new QWidget;
  auto* days = new QHBoxLayout(row);
  days->setContentsMargins(0, 0, 0, 0);
  days->setSpacing(16);
  auto* from = new ReportDayPicker(QStringLiteral("From"), qs(model->first));
  auto* through = new ReportDayPicker(QStringLiteral("Through"), qs(model->last));
  days->addWidget(from, 1, Qt::AlignVCenter);
  days->addWidget(through, 1, Qt::AlignVCenter);
  auto* hint = new ThemedLabel(QStringLiteral("Choose an end date on or after the start date."), TextStyle::callout,
                               SheetTheme::muted);
  hint->setWordWrap(true);
  frame->addContent(row);
  frame->addContent(hint);

  const auto refresh = [frame, model, hint] {
    const bool valid = model->period().has_value();
    frame->setCanSubmit(valid);
    hint->setVisible(!valid);
  };
  refresh();
  QObject::connect(from, &ReportDayPicker::dayChanged, frame, [model, refresh](const QString& day) {
    model->first = day.toStdString();
    refresh();
  });
  QObject::connect(through, &ReportDayPicker::dayChanged, frame, [model, refresh](const QString& day) {
    model->last = day.toStdString();
    refresh();
  });
  QObject::connect(frame, &SheetFrame::submit, frame, [model, apply = std::move(apply)] {
    if (const std::optional<Period> period = model->period()) apply(*period);
  });
  return frame;
}

}  // namespace pendrel
