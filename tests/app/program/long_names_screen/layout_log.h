// The program's layout log as the long-name screen tests read it: frames of windows and of the page card's
// widgets, and the texts labels show.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/codex_history.h"
#include "tests/support/screen_session.h"

namespace pendrel::test {

inline QRect rect(const QJsonValue& frame) {
  const QJsonArray values = frame.toArray();
  return {values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt()};
}

// One look at the layout log, once it has been written.
struct Layout {
  QRect screen;
  QJsonArray windows;
  QJsonArray cards;
  QByteArray text;
};

inline std::optional<Layout> readLayout(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.readAll();
  const QJsonObject root = QJsonDocument::fromJson(text).object();
  if (root.isEmpty()) return std::nullopt;
  return Layout{rect(root["screen"]), root["windows"].toArray(), root["cards"].toArray(), text};
}

// The layout once `holds` is true of it and it stayed the same for a second: the page has loaded and settled.
inline std::optional<Layout> settled(const std::string& path, const std::function<bool(const Layout&)>& holds) {
  using namespace std::chrono_literals;
  std::optional<Layout> last;
  return waitFor<Layout>(
      [&]() -> std::optional<Layout> {
        std::this_thread::sleep_for(1s);
        std::optional<Layout> now = readLayout(path);
        const bool same = now && last && now->text == last->text;
        last = now;
        return same && holds(*now) ? now : std::nullopt;
      },
      60s);
}

inline std::string described(const QJsonObject& widget) {
  const QRect frame = rect(widget["frame"]);
  std::ostringstream text;
  text << widget["class"].toString().toStdString() << " '" << widget["name"].toString().toStdString() << "' at "
       << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  return text.str();
}

// The widgets of the shown card that reach past its sides, or past its top or bottom outside a scrolling area.
inline std::vector<std::string> outsideTheCard(const Layout& layout) {
  std::vector<std::string> found;
  for (const QJsonValue& value : layout.cards) {
    const QRect card = rect(value.toObject()["frame"]);
    for (const QJsonValue& item : value.toObject()["widgets"].toArray()) {
      const QJsonObject widget = item.toObject();
      const QRect frame = rect(widget["frame"]);
      const bool sideways = frame.left() < card.left() || frame.right() > card.right();
      const bool upOrDown = !widget.contains("viewport") && (frame.top() < card.top() || frame.bottom() > card.bottom());
      if (sideways || upOrDown) found.push_back(described(widget));
    }
  }
  return found;
}

// The widget of the shown card with the class and object name, the first found.
inline std::optional<QRect> widgetFrame(const Layout& layout, const QString& className, const QString& name = {}) {
  for (const QJsonValue& value : layout.cards) {
    for (const QJsonValue& item : value.toObject()["widgets"].toArray()) {
      const QJsonObject widget = item.toObject();
      if (widget["class"].toString() == className && (name.isEmpty() || widget["name"].toString() == name)) {
        return rect(widget["frame"]);
      }
    }
  }
  return std::nullopt;
}

// The shown top-level windows of the class.
inline std::vector<QRect> windowsOf(const Layout& layout, const QString& className) {
  std::vector<QRect> found;
  for (const QJsonValue& value : layout.windows) {
    if (value.toObject()["class"].toString() == className) found.push_back(rect(value.toObject()["frame"]));
  }
  return found;
}

inline bool clickOnScreen(const QPoint& point) {
  return ScreenSession::xdotool({"mousemove", std::to_string(point.x()), std::to_string(point.y()), "click", "1"})
             .status == 0;
}

// A Codex session written into the session's home, run in a folder eight long names deep, which it returns.
inline std::string longFolderSession(const ScreenSession& screen) {
  std::string work = screen.home() / "work";
  for (int depth = 0; depth < 8; ++depth) work += "/a-folder-with-a-rather-long-name-" + std::to_string(depth);
  std::filesystem::create_directories(work);
  writeCodexHistory(screen.home().path(), work);
  return work;
}

// 500 characters: words, then one word of 200 letters.
inline std::string longName(const std::string& start) {
  std::string name = start;
  while (name.size() < 300) name += " Consolidated";
  name += " ";
  while (name.size() < 500) name += "W";
  return name;
}

// The labels of the shown card cut off at their edge instead of shortened with "…", and those showing a figure
// cut short ("€ 22…").
inline std::vector<std::string> cutLabels(const Layout& layout) {
  static const QRegularExpression cutFigure(QStringLiteral("^\\D{0,2}\\d[\\d\\s.,:]*\u2026$"));
  std::vector<std::string> found;
  for (const QJsonValue& value : layout.cards) {
    for (const QJsonValue& item : value.toObject()["widgets"].toArray()) {
      const QJsonObject widget = item.toObject();
      const QString text = widget["text"].toString();
      if (widget["clipped"].toBool() || cutFigure.match(text).hasMatch()) {
        found.push_back(described(widget) + " '" + text.toStdString() + "'");
      }
    }
  }
  return found;
}

// The texts of the shown card's labels.
inline std::vector<QString> cardTexts(const Layout& layout) {
  std::vector<QString> texts;
  for (const QJsonValue& value : layout.cards) {
    for (const QJsonValue& item : value.toObject()["widgets"].toArray()) {
      if (item.toObject().contains("text")) texts.push_back(item.toObject()["text"].toString());
    }
  }
  return texts;
}

}  // namespace pendrel::test
