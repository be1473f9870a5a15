// Menus and combo lists held to a third of the screen, their long items elided.
#include "app/ui/kit/bounded_menu.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStyle>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/shown_text.h"

namespace pendrel {

namespace {

// Remembers the text an action was given, so it can be elided again for another screen.
constexpr const char* wholeText = "pendrel.wholeText";
constexpr const char* shownText = "pendrel.shownText";
constexpr const char* bounded = "pendrel.boundedMenu";
constexpr const char* tipped = "pendrel.tippedWhole";

// The characters a menu text draws: "&&" is an "&" and a single "&" marks the shortcut.
QString drawnText(const QString& text) {
  QString drawn;
  drawn.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    drawn += text[i];
  }
  return drawn;
}

void fit(QMenu* menu) {
  const int limit = popupWidthLimit(menu->parentWidget() ? menu->parentWidget() : menu);
  menu->setMaximumWidth(limit);
  menu->setToolTipsVisible(true);
  const QFontMetrics metrics = menu->fontMetrics();
  // Room left for the text once the check column, the icon, the margins and a submenu's arrow are drawn.
  const int chrome = 2 * menu->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu) +
                     2 * menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu) + 4 * metrics.height();
  for (QAction* action : menu->actions()) {
    if (QMenu* submenu = action->menu()) boundMenuWidth(submenu);
    if (action->isSeparator()) continue;
    // A text changed since it was last fitted is the new whole.
    if (action->text() != action->property(shownText).toString()) action->setProperty(wholeText, action->text());
    const QString whole = action->property(wholeText).toString();
    const int tab = int(whole.indexOf(u'\t'));
    const QString shortcut = tab < 0 ? QString() : whole.mid(tab);
    const QString name = oneLine(tab < 0 ? whole : whole.left(tab));
    const int room = std::max(limit - chrome - metrics.horizontalAdvance(shortcut), metrics.height());
    const bool cut = metrics.horizontalAdvance(drawnText(name)) > room;
    QString shown = cut ? metrics.elidedText(drawnText(name), Qt::ElideRight, room).replace(u'&', QStringLiteral("&&")) : name;
    // The whole name as the tooltip of a cut item; an item no longer cut gets back its own.
    if (cut) {
      action->setToolTip(plainToolTip(drawnText(name)));
    } else if (action->property(tipped).toBool()) {
      action->setToolTip(QString());
    }
    action->setProperty(tipped, cut);
    shown += shortcut;
    action->setText(shown);
    action->setProperty(shownText, shown);
  }
}

}  // namespace

int popupWidthLimit(const QWidget* widget) {
  const QScreen* screen = widget->screen();
  return (screen ? screen->availableGeometry().width() : 1024) / 3;
}

void boundMenuWidth(QMenu* menu) {
  if (menu->property(bounded).toBool()) return;
  menu->setProperty(bounded, true);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { fit(menu); });
}

BoundedMenu::BoundedMenu(QWidget* parent) : QMenu(parent) { boundMenuWidth(this); }

BoundedComboBox::BoundedComboBox(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(24);
  view()->setTextElideMode(Qt::ElideRight);
}

void BoundedComboBox::showPopup() {
  // The list's frame is the view's window; the limit follows the screen the box is on now.
  view()->window()->setMaximumWidth(popupWidthLimit(this));
  QComboBox::showPopup();
}

}  // namespace pendrel
