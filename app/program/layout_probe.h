// LayoutProbe: where the shown windows and the page card's widgets lie, written twice a second for test runs.
#pragma once

#include <QObject>
#include <QTimer>

#include <string>

namespace pendrel {

// Every half second it replaces the file with a JSON object: "screen", the
// available area of the primary screen; "windows", each shown top-level
// window (the main window, sheets, dialogs, menus and pop-ups) with its class,
// object name and frame; and "cards", each shown page card with its frame and
// its shown widgets, each with its class, object name and frame and, for one
// inside a scrolling area, that area's viewport. A label, window or widget,
// also has the "text" it shows and whether it is "clipped". Frames are
// [x, y, width, height] in screen coordinates.
class LayoutProbe : public QObject {
  Q_OBJECT

 public:
  explicit LayoutProbe(std::string path, QObject* parent = nullptr);

  // Starts a probe owned by `owner` when a test build is given QUILLFEN_TEST_LAYOUT_LOG.
  static void startIfAsked(QObject* owner);

 private:
  void write() const;

  std::string path_;
  QTimer tick_;
};

}  // namespace pendrel
