// The diary editor opened offscreen on an entry whose Standup is "b" and 200,000 combining marks (one legal
// grapheme), a click into that field and ten keys typed there: the time until the editor is shown, and the GUI
// thread's longest stall from making the editor to the last key drawn, also less the time it waited for a CPU.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <vector>

#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_edit_field.h"
#include "app/ui/diary/diary_editors.h"
#include "bench/gui_stall.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// One project's entry of 2026-03-12 whose Standup is the huge grapheme.
struct ZalgoLedger {
  ZalgoLedger() {
    test::application();
    std::string standup = "b";
    for (int i = 0; i < 200000; ++i) standup += "\xCC\x81";
    Database db = Schema::open(path);
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal')");
    db.execute("INSERT INTO diary_entries VALUES ('Atlas', '2026-03-12', "
               "'{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, "
               "json_object('headline', 'Shipped the importer', 'summary', 'Fixed two bugs.', 'standup', '" +
               standup + "'), '{}')");
    entry = *DiaryStore::entry(db, "Atlas", "2026-03-12");
  }
  test::TempFolder folder;
  std::string path = folder / "ledger.sqlite3";
  DiaryEntry entry;
};

void openTheEditorAndTypeInTheHugeGrapheme(benchmark::State& state) {
  static const ZalgoLedger ledger;
  std::vector<double> stalls, own;
  for (auto _ : state) {
    QWidget host;
    bench::GuiStall watch;
    QElapsedTimer timer;
    timer.start();
    DiaryEntryEditor editor(ledger.path, ledger.entry, {}, &host);
    editor.show();
    QCoreApplication::processEvents();
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    QPlainTextEdit* field = editor.field("standup")->editor();
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, field->viewport()->rect().center());
    QCoreApplication::processEvents();
    for (const char key : QByteArrayLiteral("typed here")) {
      QTest::keyClick(field, key);
      field->viewport()->repaint();
      QCoreApplication::processEvents();
    }
    stalls.push_back(watch.longest());
    own.push_back(watch.longestOwn());
    editor.reject();
  }
  Ledger::waitForAll();
  state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
  // Less the time the GUI thread waited for a CPU: what the editor costs on a loaded machine.
  state.counters["own_stall_max_ms"] = *std::max_element(own.begin(), own.end());
}
BENCHMARK(openTheEditorAndTypeInTheHugeGrapheme)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace pendrel
