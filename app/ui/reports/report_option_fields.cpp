// The bound switch, text fields and state of the option panels' controls.
#include "app/ui/reports/report_option_fields.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/reports/report_export_actions.h"
#include "app/ui/reports/report_option_controls.h"

namespace pendrel::ReportOptionFields {

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// Text editors take Ctrl+E as "end of line" on X11 (End still is); the page's export comes first, so a title
// just typed can be exported at once.
class ExportKeyPassage : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    if (static_cast<QKeyEvent*>(event)->keyCombination() != exportPdfKey) return false;
    event->ignore();
    return true;
  }
};

void passExportKey(QWidget* editor) { editor->installEventFilter(new ExportKeyPassage(editor)); }

}  // namespace

void followOptions(ReportModel& report, QWidget* control, const std::function<void()>& follow) {
  follow();
  QObject::connect(&report, &ReportModel::optionsChanged, control, follow);
}

void applyState(QWidget* control, const ReportControlState& state) {
  control->setEnabled(state.enabled);
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(control->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(control);
    control->setGraphicsEffect(effect);
  }
  effect->setOpacity(state.opacity);
  control->setToolTip(plainToolTip(qtext(state.help)));
}

ReportSwitch* optionSwitch(ReportModel& report, bool ReportOptions::*field, const QString& title,
                           const std::optional<QString>& detail) {
  const ReportBinding<bool> binding = option(report, field);
  auto* control = new ReportSwitch(title, detail, binding.get());
  QObject::connect(control, &ReportSwitch::toggled, control, [binding](bool on) { binding.set(on); });
  followOptions(report, control, [control, binding] { control->setOn(binding.get()); });
  return control;
}

SheetTextField* textField(ReportModel& report, std::string ReportOptions::*field, const QString& label,
                          const std::function<QString()>& placeholder) {
  const ReportBinding<std::string> binding = option(report, field);
  auto* control = new SheetTextField(placeholder(), qtext(binding.get()), {});
  control->lineEdit()->setAccessibleName(label);
  passExportKey(control->lineEdit());
  QObject::connect(control, &SheetTextField::textChanged, control,
                   [binding](const QString& text) { binding.set(text.toStdString()); });
  followOptions(report, control, [control, binding, placeholder] {
    control->lineEdit()->setPlaceholderText(placeholder());
    const QString shown = qtext(binding.get());
    if (control->text() == shown) return;
    const QSignalBlocker quiet(control);
    control->setText(shown);
  });
  return control;
}

ReportTextArea* textArea(ReportModel& report, std::string ReportOptions::*field, const QString& label,
                         const QString& placeholder) {
  const ReportBinding<std::string> binding = option(report, field);
  auto* control = new ReportTextArea(label, placeholder, qtext(binding.get()));
  passExportKey(control->editor());
  QObject::connect(control, &ReportTextArea::textChanged, control,
                   [binding](const QString& text) { binding.set(text.toStdString()); });
  followOptions(report, control, [control, binding] { control->setText(qtext(binding.get())); });
  return control;
}

QWidget* rows(const QList<QWidget*>& fields) {
  auto* body = new QWidget;
  auto* stack = new QVBoxLayout(body);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(16);
  for (QWidget* field : fields) stack->addWidget(field);
  return body;
}

}  // namespace pendrel::ReportOptionFields
