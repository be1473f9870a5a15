// Project colours over the Qt-free rules: palette, lookups, the shared choices and menu dots.
#include "app/ui/kit/project_color.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "app/ui/kit/core/project_color_rules.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

QColor fromRgb(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

template <typename Value>
std::optional<Value> lookup(QMutex& lock, const QHash<QString, Value>& map, const QString& key) {
  QMutexLocker locker(&lock);
  const auto found = map.constFind(key);
  if (found == map.constEnd()) return std::nullopt;
  return *found;
}

}  // namespace

std::optional<QColor> colorFromHex(const QString& text) {
  const auto rgb = rgbFromHex(text.toStdString());
  if (!rgb) return std::nullopt;
  return fromRgb(*rgb);
}

std::optional<QString> hexString(const QColor& color) {
  if (!color.isValid()) return std::nullopt;
  const QColor srgb = color.toExtendedRgb();
  return QString::fromStdString(hexText(srgb.redF(), srgb.greenF(), srgb.blueF()));
}

namespace ProjectColor {

QColor automatic(const QString& name) {
  static constexpr std::array<ThemeColor, paletteSize> palette = {
      PlatformColors::blue,  PlatformColors::teal,   PlatformColors::orange, PlatformColors::purple,
      PlatformColors::pink,  PlatformColors::green,  PlatformColors::indigo, PlatformColors::brown,
      PlatformColors::mint,  PlatformColors::cyan,
  };
  return palette[std::size_t(automaticPaletteColor(name.toStdString()))].current();
}

QColor color(const std::optional<QString>& project) {
  if (!project) return Theme::secondary.current();
  if (auto chosen = choices().color(*project)) return *chosen;
  return automatic(*project);
}

QIcon menuDot(const QString& project) {
  constexpr int side = 12;
  constexpr int inset = 2;
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap image(QSize(side, side) * ratio);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(choices().color(project).value_or(automatic(project)));
    painter.drawEllipse(QRectF(inset, inset, side - 2 * inset, side - 2 * inset));
  }
  // The same image for every mode, so a disabled or selected item keeps the project's colour.
  QIcon icon;
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    icon.addPixmap(image, mode);
  }
  return icon;
}

Choices::Choices(QObject* parent) : QObject(parent) {}

void Choices::update(const std::vector<Appearance>& records) {
  const AppearanceChoices chosen = appearanceChoices(records);
  QHash<QString, QColor> colors;
  QHash<QString, QString> hex;
  QHash<QString, QString> icons;
  for (const auto& [project, text] : chosen.hex) {
    const QString name = fromUtf8(project);
    hex.insert(name, fromUtf8(text));
    if (const auto rgb = rgbFromHex(text)) colors.insert(name, fromRgb(*rgb));
  }
  for (const auto& [client, path] : chosen.icons) icons.insert(fromUtf8(client), fromUtf8(path));
  {
    QMutexLocker locker(&lock_);
    if (hex == hex_ && icons == icons_) return;
    // Swapped, so the old maps are freed after unlocking.
    colors_.swap(colors);
    hex_.swap(hex);
    icons_.swap(icons);
  }
  emit changed();
}

std::optional<QColor> Choices::color(const QString& project) const { return lookup(lock_, colors_, project); }

std::optional<QString> Choices::hex(const QString& project) const { return lookup(lock_, hex_, project); }

std::optional<QString> Choices::icon(const QString& client) const { return lookup(lock_, icons_, client); }

Choices& choices() {
  static Choices shared;
  return shared;
}

}  // namespace ProjectColor

}  // namespace pendrel
