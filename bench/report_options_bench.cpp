// The Reports page's option panels offscreen over a scripted runner: opening the What group for a client with 200
// projects until its rows are laid out, and typing a 40-character title a key every 30 ms until the preview is
// rendered again, with the longest keystroke, the GUI thread's longest stall and the number of renders.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "app/ui/reports/report_header_options.h"
#include "app/ui/reports/report_model.h"
#include "app/ui/reports/report_project_list.h"
#include "app/ui/reports/report_what_options.h"
#include "bench/gui_stall.h"
#include "bench/offscreen_app.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using bench::waitFor;

QApplication& application() { return bench::application("report-options-bench"); }

// 2024-03-15 12:00 UTC.
constexpr std::int64_t now = 1710504000000;

void pause(int millis) {
  QEventLoop loop;
  QTimer::singleShot(millis, &loop, &QEventLoop::quit);
  loop.exec();
}

// Beta with `projects` projects and an hour and a half of its first one last month, its first preview shown.
struct Opened {
  explicit Opened(int projects) {
    application();
    runner.answer({"report-rows"},
                  R"({"start":"2024-02-01","end_exclusive":"2024-03-01","timezone":"UTC","currency":"EUR",)"
                  R"("client":"Beta","rows":[{"id":"e1","who":"you","date":"2024-02-05","client":"Beta",)"
                  R"("project":"Project 000","project_kind":"billable","task":"Login","description":"Fix login",)"
                  R"("millis":5400000,"billed_millis":5400000,"rate":"80.00","time_amount":"120.00",)"
                  R"("amount":"120.00"}],"adjustments":[]})");
    ReportModel::Services services;
    services.runner = runner.runner();
    services.clock = [] { return now; };
    services.settings = std::make_unique<QSettings>(QString::fromStdString(folder / "settings.conf"), QSettings::IniFormat);
    services.languages = {"en"};
    services.chooseDestination = [](const ReportModel::SaveRequest&) { return std::nullopt; };
    Snapshot snapshot;
    snapshot.timezone = "UTC";
    char name[32];
    for (int index = 0; index < projects; ++index) {
      std::snprintf(name, sizeof name, "Project %03d", index);
      Project project;
      project.name = name;
      project.client = "Beta";
      project.kind = "billable";
      snapshot.projects.push_back(project);
    }
    model = std::make_unique<ReportModel>(std::move(services));
    model->configure(snapshot, 1);
    waitFor([this] { return model->preview() && !model->loading() && !model->updating(); });
  }
  test::FakeLedgerRunner runner;
  test::TempFolder folder;
  std::unique_ptr<ReportModel> model;
};

// One iteration: a click on the closed What group's header until its 200 project rows are laid out.
void BM_OpenWhatGroupWith200Projects(benchmark::State& state) {
  Opened opened(200);
  ReportModel& model = *opened.model;
  model.settings().setValue("report.group.what", false);
  ReportWhatOptions what(model);
  what.resize(352, 800);
  what.show();
  for (auto _ : state) {
    what.header()->click();
    what.layout()->activate();
    benchmark::DoNotOptimize(what.content()->findChild<ReportProjectList*>()->rows().size());
    state.PauseTiming();
    what.header()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWhatGroupWith200Projects)->Unit(benchmark::kMillisecond);

// One iteration: forty keys into the Title field 30 ms apart, then the preview's render. Counters: the longest
// keystroke's handling, the GUI thread's longest stall while typing and then until the new preview is shown (the
// model's loading of the rendered document included), and the renders it took.
void BM_TypeFortyCharacterTitle(benchmark::State& state) {
  Opened opened(3);
  ReportModel& model = *opened.model;
  model.settings().setValue("report.group.header", true);
  ReportHeaderOptions header(model);
  header.resize(352, 700);
  header.show();
  QLineEdit* title = nullptr;
  for (QLineEdit* edit : header.findChildren<QLineEdit*>()) {
    if (edit->accessibleName() == "Title") title = edit;
  }
  const QString text = "Quarterly review of the Beta work, March";
  double keystroke = 0;
  double typingStall = 0;
  double renderStall = 0;
  double renders = 0;
  for (auto _ : state) {
    title->clear();
    waitFor([&] { return !model.updating(); });
    QSignalSpy rendered(&model, &ReportModel::renderingChanged);
    auto typing = std::make_unique<bench::GuiStall>();
    for (const QChar letter : text) {
      QElapsedTimer clock;
      clock.start();
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
      QApplication::sendEvent(title, &press);
      QApplication::sendEvent(title, &release);
      keystroke = std::max(keystroke, clock.nsecsElapsed() / 1e6);
      pause(30);
    }
    typingStall = std::max(typingStall, typing->longest());
    typing.reset();
    bench::GuiStall rendering;
    waitFor([&] { return !model.updating(); });
    pause(300);
    renderStall = std::max(renderStall, rendering.longest());
    renders = std::max(renders, double(rendered.count()));
    if (model.options().title != text.toStdString()) state.SkipWithError("the title was not written");
  }
  state.counters["keystroke_max_ms"] = keystroke;
  state.counters["typing_stall_ms"] = typingStall;
  state.counters["render_stall_ms"] = renderStall;
  state.counters["renders"] = renders;
}
BENCHMARK(BM_TypeFortyCharacterTitle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace pendrel
