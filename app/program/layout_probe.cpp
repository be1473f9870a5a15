// The probe's walk over the shown windows and the page cards' widgets.
#include "app/program/layout_probe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSaveFile>
#include <QScreen>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/page_card.h"
#include "app/update/release_info.h"

namespace pendrel {

namespace {

QJsonArray frame(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

QRect onScreen(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

// What a person reads on the label: the shortened form where the label
// shortens its text, and rich text as drawn, without its markup.
QString readText(const QLabel& label) {
  if (const auto* themed = qobject_cast<const ThemedLabel*>(&label)) return themed->shownText();
  if (const auto* elided = qobject_cast<const ElidedLabel*>(&label)) return elided->shownText();
  if (label.textFormat() == Qt::PlainText || !Qt::mightBeRichText(label.text())) return label.text();
  return QTextDocumentFragment::fromHtml(label.text()).toPlainText();
}

QJsonObject described(const QWidget* widget) {
  QJsonObject item{
      {"class", widget->metaObject()->className()}, {"name", widget->objectName()}, {"frame", frame(onScreen(widget))}};
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    item["text"] = readText(*label);
    // Narrower than its least width: cut off at its edge rather than shortened with "…".
    item["clipped"] = !label->wordWrap() && label->width() < label->minimumSizeHint().width();
  }
  return item;
}

// The viewport of the nearest scrolling area `widget` lies in, below `card`.
const QWidget* viewportOf(const QWidget* widget, const QWidget* card) {
  for (const QWidget* above = widget->parentWidget(); above && above != card; above = above->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(above->parentWidget());
    if (area && area->viewport() == above) return above;
  }
  return nullptr;
}

}  // namespace

LayoutProbe::LayoutProbe(std::string path, QObject* parent) : QObject(parent), path_(std::move(path)) {
  tick_.setInterval(500);
  connect(&tick_, &QTimer::timeout, this, &LayoutProbe::write);
  tick_.start();
}

void LayoutProbe::startIfAsked(QObject* owner) {
  if (const auto path = Release::testSetting("QUILLFEN_TEST_LAYOUT_LOG")) new LayoutProbe(*path, owner);
}

void LayoutProbe::write() const {
  QJsonArray windows;
  QJsonArray cards;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    QJsonObject shown = described(window);
    shown["frame"] = frame(window->frameGeometry());
    windows.append(shown);
    for (const PageCard* card : window->findChildren<PageCard*>()) {
      if (!card->isVisible()) continue;
      QJsonArray widgets;
      for (const QWidget* widget : card->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) continue;
        QJsonObject item = described(widget);
        if (const QWidget* viewport = viewportOf(widget, card)) item["viewport"] = frame(onScreen(viewport));
        widgets.append(item);
      }
      cards.append(QJsonObject{{"frame", frame(onScreen(card))}, {"widgets", widgets}});
    }
  }
  const QScreen* screen = QApplication::primaryScreen();
  const QJsonObject state{{"screen", frame(screen ? screen->availableGeometry() : QRect())},
                          {"windows", windows},
                          {"cards", cards}};
  QSaveFile file(QString::fromStdString(path_));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
  file.commit();
}

}  // namespace pendrel
