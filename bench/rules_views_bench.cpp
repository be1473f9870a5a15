// The rule views' goals: the catalogue of 2,000 desktop entries, one keystroke's filter and list update in the
// picker over it, and the tracking rules sheet opened with 1,000 rules, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "app/recorder/focus_recorder.h"
#include "app/ui/rules/installed_apps.h"
#include "app/ui/rules/tracking_rules_sheet.h"
#include "core/engine/base/installed_apps.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 2,000 entries in nested folders of a temporary data folder, which the catalogue reads from then on.
const test::TempFolder& entries() {
  static const test::TempFolder folder;
  static const bool written = [] {
    for (int i = 0; i < 2000; ++i) {
      folder.write("share/applications/group" + std::to_string(i % 20) + "/app" + std::to_string(i) + ".desktop",
                 "[Desktop Entry]\nType=Application\nName=App " + std::to_string(i) + "\nIcon=app" +
                     std::to_string(i) + "\nExec=app" + std::to_string(i) + " %U\n");
    }
    return true;
  }();
  (void)written;
  ::setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (folder / "none").c_str(), 1);
  return folder;
}

void Catalogue2000Entries(benchmark::State& state) {
  entries();
  for (auto _ : state) benchmark::DoNotOptimize(InstalledMacApp::catalog());
}
BENCHMARK(Catalogue2000Entries)->Unit(benchmark::kMillisecond);

void PickerKeystroke(benchmark::State& state) {
  test::application();
  entries();
  AppRuleField field("", std::nullopt, false, false);
  field.show();
  field.showApps();
  InstalledAppPicker* picker = field.picker();
  if (!QTest::qWaitFor([&] { return !picker->loading(); }, 60000)) {
    state.SkipWithError("the catalogue did not arrive");
    return;
  }
  const QString queries[] = {"app 1", "app 12", "app 1", ""};
  std::size_t next = 0;
  for (auto _ : state) {
    picker->setSearch(queries[next++ % 4]);
    picker->repaint();
  }
}
BENCHMARK(PickerKeystroke)->Unit(benchmark::kMillisecond);

struct Recorder : FocusRecorder {
  using FocusRecorder::setReady;
  using FocusRecorder::setRules;
};

void RulesSheetWith1000Rules(benchmark::State& state) {
  test::application();
  Recorder recorder;
  std::vector<FocusRule> rules;
  for (int i = 0; i < 1000; ++i) {
    FocusRule rule{.id = std::to_string(i), .field = i % 2 ? "window" : "domain", .keyword = "Rule " + std::to_string(i)};
    rule.project = "Project " + std::to_string(i % 30);
    rules.push_back(rule);
  }
  recorder.setRules(rules);
  recorder.setReady(true);
  for (auto _ : state) {
    TrackingRulesSheet sheet(recorder, {}, nullptr);
    sheet.show();
    sheet.repaint();
  }
}
BENCHMARK(RulesSheetWith1000Rules)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
