// The main window's editor sheets: what each editor starts from, and the commands its hand-back runs.
#include <QPointer>

#include <memory>
#include <utility>

#include "app/model/core/snapshot.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/main/dashboard.h"

namespace pendrel {

namespace {

using Save = EditorCommands::Save;
using Done = LedgerModel::Done;

// Runs the save's commands from `next` on, one after another; an ignored
// failure goes on, any other ends the run with it. `done` also gets how many
// commands went through before the end.
void runSteps(LedgerModel& model, std::shared_ptr<const Save> save, std::size_t next,
              std::function<void(std::exception_ptr, std::size_t)> done) {
  if (next == save->steps.size()) {
    done(nullptr, next);
    return;
  }
  const EditorCommands::Step& step = save->steps[next];
  model.run(step.arguments, [&model, save, next, done = std::move(done)](const Ledger::Outcome& outcome) {
    if (outcome.error && !save->steps[next].failureIgnored) {
      done(outcome.error, next);
      return;
    }
    runSteps(model, save, next + 1, done);
  });
}

// The payload of the sheet open now: a sheet replaced by another of its kind
// keeps its editor, whose hand-back then serves the newer payload.
template <typename Payload>
Payload latest(const std::optional<Sheet>& open, const Payload& made) {
  if (!open) return made;
  const auto* now = std::get_if<Payload>(&open->payload);
  return now ? *now : made;
}

// Keeps the editor's save disabled while the model is busy, live: the model
// would drop a save then without a word.
void holdSaveWhileBusy(QWidget* editor, LedgerModel& model) {
  auto* frame = qobject_cast<SheetFrame*>(editor);
  if (!frame && editor) frame = editor->findChild<SheetFrame*>();
  if (!frame) return;
  frame->setSaveHeld(model.busy().has_value());
  QObject::connect(&model, &LedgerModel::busyChanged, frame,
                   [frame, &model] { frame->setSaveHeld(model.busy().has_value()); });
}

}  // namespace

void Dashboard::runSave(EditorCommands::Save save) {
  auto shared = std::make_shared<const Save>(std::move(save));
  LedgerModel& model = model_;
  // Whatever became of the busy action, also when it was dropped.
  const auto after = [&model, shared] {
    if (shared->loadsNewLinks) model.loadNewLinks();
  };
  if (model.busy()) {
    after();
    return;
  }
  // The save outlives the sheet, and the window too: only its page change needs the window.
  QPointer<Dashboard> window(this);
  model.perform(shared->busy, [&model, shared, window, after](Done finish) {
    const Done done = [finish, after](std::exception_ptr error) {
      finish(error);
      after();
    };
    runSteps(model, shared, 0, [&model, shared, window, done](std::exception_ptr failure, std::size_t through) {
      // What the first command made or renamed is in the ledger: its page shows, also after a later failure.
      const bool made = !failure || through > 0;
      const auto showPage = [shared, window, made] {
        if (made && shared->page && window) window->showPage(*shared->page);
      };
      if (failure) {
        model.updateAfterFailure(failure, through > 0, [showPage, done](std::exception_ptr error) {
          showPage();
          done(error);
        });
        return;
      }
      model.update([&model, shared, showPage, done](std::exception_ptr error) {
        if (!error) {
          showPage();
          model.setNotice(shared->notice);
        }
        done(error);
      });
    });
  });
}

QWidget* Dashboard::editor(const Sheet& sheet) {
  const std::shared_ptr<const Snapshot> shown = model_.snapshot();
  const EditorInputs::Choices choices = EditorInputs::choices(shown.get());
  // The editors whose save the model runs.
  const auto made = [this](const auto& view, const auto& input) -> QWidget* {
    QWidget* editor = view ? view(model_, input) : nullptr;
    holdSaveWhileBusy(editor, model_);
    return editor;
  };
  const auto madeFree = [this](const auto& view, const auto& input) -> QWidget* {
    return view ? view(model_, input) : nullptr;
  };
  // Every save closes the sheet before anything is written.
  const auto closeThen = [this](Save save) {
    setSheet(std::nullopt);
    runSave(std::move(save));
  };
  return std::visit(
      [&](const auto& payload) -> QWidget* {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, Sheet::ProjectEditor>) {
          EditorInput::Project input{payload.activity ? payload.activity->folder : std::nullopt, payload.project,
                                     choices.clients, payload.client, choices.selfClient, nullptr};
          input.save = [this, payload, closeThen](const EditorCommands::ProjectResult& result) {
            closeThen(EditorCommands::project(latest(sheet_, payload), result, model_.snapshot().get()));
          };
          return made(views_.projectEditor, input);
        } else if constexpr (std::is_same_v<Payload, Sheet::Assign>) {
          EditorInput::Assign input{payload.activity, choices.projects, nullptr, nullptr};
          input.save = [this, payload](const std::string& target, bool remember) {
            // Without a snapshot the sheet stays open and nothing runs.
            std::optional<Save> save =
                EditorCommands::assign(latest(sheet_, payload), target, remember, model_.snapshot().get());
            if (!save) return;
            setSheet(std::nullopt);
            runSave(std::move(*save));
          };
          input.newProject = [this, payload] {
            setSheet(Sheet{Sheet::ProjectEditor{latest(sheet_, payload).activity, std::nullopt, std::nullopt}});
          };
          return made(views_.assignEditor, input);
        } else if constexpr (std::is_same_v<Payload, Sheet::Entry>) {
          EditorInput::Entry input{payload.project, payload.expense, choices.currency, nullptr};
          input.save = [this, payload, closeThen](const EditorCommands::EntryResult& result) {
            closeThen(EditorCommands::entry(latest(sheet_, payload), result));
          };
          return made(views_.entryEditor, input);
        } else if constexpr (std::is_same_v<Payload, Sheet::Repository>) {
          EditorInput::Repository input{payload.project, nullptr};
          input.save = [this, payload](const std::optional<std::string>& repository) {
            const Project project = latest(sheet_, payload).project;
            setSheet(std::nullopt);
            model_.updateRepository(project, repository, recorder_);
          };
          return made(views_.repositoryEditor, input);
        } else if constexpr (std::is_same_v<Payload, Sheet::Client>) {
          EditorInput::Client input{payload.name, nullptr};
          input.save = [this, payload, closeThen](const EditorCommands::ClientResult& result) {
            closeThen(EditorCommands::client(latest(sheet_, payload), result));
          };
          return made(views_.clientEditor, input);
        } else if constexpr (std::is_same_v<Payload, Sheet::Billing>) {
          EditorInput::Billing input{payload.scope, payload.name,
                                     EditorInputs::billing(payload.scope, payload.name, shown.get()), nullptr};
          input.save = [closeThen](std::vector<std::string> arguments) {
            closeThen(EditorCommands::billing(std::move(arguments)));
          };
          return made(views_.billingEditor, input);
        } else if constexpr (std::is_same_v<Payload, Sheet::Rule>) {
          EditorInput::Rule input{payload.rule, choices.projects, payload.project, &recorder_, nullptr, std::nullopt,
                                  std::nullopt};
          input.didCreateProject = [this] { model_.reload(); };
          // The rule sheet saves through the recorder.
          return madeFree(views_.ruleEditor, input);
        } else {
          static_assert(std::is_same_v<Payload, Sheet::CustomPeriod>);
          EditorInput::CustomPeriod input{payload.range, nullptr};
          // Applied even while an operation is busy: it only chooses what to show.
          input.apply = [this](const Period& period) {
            lastCustomPeriod_ = period;
            model_.setPeriod(period);
            setSheet(std::nullopt);
          };
          return madeFree(views_.customPeriodEditor, input);
        }
      },
      sheet.payload);
}

}  // namespace pendrel
