// TestRecorder: a recorder whose published state a test sets directly.
#pragma once

#include <QApplication>
#include <QTest>
#include <exception>
#include <string>

#include "app/recorder/focus_recorder.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

class TestRecorder : public FocusRecorder {
 public:
  using FocusRecorder::FocusRecorder;
  using FocusRecorder::setEnabled;
  using FocusRecorder::setError;
  using FocusRecorder::setReady;
  using FocusRecorder::setRules;
  using FocusRecorder::setSnoozedUntil;
  using FocusRecorder::setStatus;
  using FocusRecorder::savePreference;
  using FocusRecorder::setLastChromeTab;
  using FocusRecorder::setChromeSetup;
  using FocusRecorder::setChromeExtensionReply;
};

// A test recorder over a ledger of its own in a temporary folder.
struct RecorderOnLedger {
  // The application first: made on first use, it names its own ledger, which this one replaces.
  QApplication& application = freshApplication();
  TempFolder folder;
  std::string ledger = folder / "ledger.db";
  ScopedVariable database{"PENDREL_DB", ledger};
  TestRecorder recorder;
};

// Waits up to a minute for a recorder operation; its failure's message,
// empty when it succeeded.
inline std::string failureOf(QFuture<void> future) {
  if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000)) return "(still running after a minute)";
  try {
    future.waitForFinished();
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

}  // namespace pendrel::test
