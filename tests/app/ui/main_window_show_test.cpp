// Each showing of the main window starts the recorder and the model again after a start that failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>
#include <fstream>

#include "app/runner/ledger_runner.h"
#include "app/ui/main/main_window.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class MainWindowShowTest : public ::testing::Test {
 protected:
  // Commands may still run when a test ends; they must not outlive the folder.
  ~MainWindowShowTest() override { Ledger::waitForAll(); }

  QApplication& app = test::freshApplication();
  test::TempFolder home;
  // The ledger's folder is a plain file at first: neither the recorder nor the model can open it.
  std::string blocked = home / "ledger";
  std::string ledger = blocked + "/ledger.db";
  test::ScopedVariable variables[4] = {
      {"PENDREL_DB", ledger}, {"HOME", home.path()}, {"XDG_CACHE_HOME", home / "cache"}, {"XDG_DATA_HOME", home / "data"}};
  test::FakeDesktopProbe* probe = nullptr;
  FocusRecorder recorder{[this] {
    auto made = std::make_unique<test::FakeDesktopProbe>();
    made->front = FrontmostApplication{"org.example.Editor", "Editor", ::getpid()};
    probe = made.get();
    return made;
  }()};
  LedgerModel model;
};

TEST_F(MainWindowShowTest, AFailedStartIsTriedAgainEachTimeTheWindowIsShown) {
  std::ofstream(blocked) << "not a folder";
  MainWindow window(recorder, model);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.error() && model.error() && !model.busy(); }, 60000));
  EXPECT_FALSE(recorder.ready());
  EXPECT_EQ(model.snapshot(), nullptr);
  const std::string failure = *recorder.error();

  // Hidden and shown again while the cause lasts: tried again, failing the same way.
  window.hide();
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.busy(); }, 60000));
  EXPECT_EQ(recorder.error(), failure);
  EXPECT_FALSE(recorder.ready());

  std::remove(blocked.c_str());
  window.hide();
  window.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.ready(); }, 60000)) << recorder.error().value_or("");
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.snapshot() != nullptr; }, 60000)) << model.error().value_or("");
  QFuture<void> finished = recorder.finish();
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.isFinished(); }, 30000));
}

}  // namespace
}  // namespace pendrel
