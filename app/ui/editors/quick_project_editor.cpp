// The quick project sheet's fields, its press and the command it runs through the ledger runner.
#include "app/ui/editors/quick_project_editor.h"

#include <QPointer>

#include <memory>

#include "app/runner/ledger_runner.h"
#include "app/ui/editors/core/quick_project_model.h"
#include "app/ui/editors/editor_fields.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/sheet_message.h"

namespace pendrel {

SheetFrame* quickProjectEditor(std::function<void(const Project&)> created, QWidget* parent) {
  auto* frame = new SheetFrame(
      SheetHeading{QStringLiteral("New project"), std::nullopt, {},
                   QStringLiteral("Every project belongs to a client. Your own work can leave it blank.")},
      QStringLiteral("Create project"), parent);
  auto model = std::make_shared<QuickProjectModel>();

  auto* name = new SheetTextField(QStringLiteral("e.g. Website redesign"), {}, {.autofocus = true});
  auto* kind = new SheetSegments(choices(QuickProjectModel::kinds()), qs(model->kind));
  auto* client = new SheetTextField(QStringLiteral("e.g. Northwind Studio"), {}, {});
  auto* clientField = new SheetField(QStringLiteral("Client"), std::nullopt, client);
  auto* message = new SheetMessage;
  const QList<QWidget*> fields = {new SheetField(QStringLiteral("Name"), std::nullopt, name),
                                  new SheetField(QStringLiteral("Type"), std::nullopt, kind), clientField};
  for (QWidget* field : fields) frame->addContent(field);
  frame->addContent(message);

  const auto refresh = [frame, model, clientField, message, fields] {
    frame->setCanSubmit(model->canSave());
    frame->setBusy(model->saving);
    frame->primaryButton()->setText(qs(model->primaryTitle()));
    for (QWidget* field : fields) field->setEnabled(!model->saving);
    clientField->setNote(optionalQs(model->clientNote()));
    message->setMessage(optionalQs(model->error));
  };
  refresh();
  QObject::connect(name, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
    model->name = text.toStdString();
    refresh();
  });
  QObject::connect(client, &SheetTextField::textChanged, frame, [model, refresh](const QString& text) {
    model->client = text.toStdString();
    refresh();
  });
  QObject::connect(kind, &SheetSegments::selectionChanged, frame, [model, refresh](const QVariant& value) {
    model->kind = value.toString().toStdString();
    refresh();
  });
  QObject::connect(frame, &SheetFrame::submit, frame, [frame, model, refresh, created = std::move(created)] {
    if (model->saving || !model->canSave()) return;
    QuickProjectModel::Save save = model->start();
    refresh();
    const QPointer<SheetFrame> sheet(frame);
    Ledger::run(std::move(save.arguments), std::nullopt, std::nullopt, frame,
                [sheet, model, refresh, created, project = std::move(save.project)](const Ledger::Outcome& outcome) {
                  if (outcome.error) {
                    model->failed(Ledger::failureDescription(outcome.error));
                    refresh();
                    return;
                  }
                  created(project);
                  // The opener may have closed the sheet already when it was told.
                  if (!sheet) return;
                  sheet->accept();
                  model->finished();
                  refresh();
                });
  });
  return frame;
}

}  // namespace pendrel
