// Project colours: the automatic palette, the chosen colours and client icons of the shown snapshot, and menu dots.
#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "app/model/core/billing_records.h"

namespace pendrel {

// The opaque sRGB colour a chosen colour text names ("#3478F6"), or nothing.
std::optional<QColor> colorFromHex(const QString& text);
// "#" and six upper-case hexadecimal digits of the colour in sRGB, or nothing
// for an invalid colour.
std::optional<QString> hexString(const QColor& color);

namespace ProjectColor {

// The palette colour a name hashes to, for the appearance the windows draw in now.
QColor automatic(const QString& name);
// The chosen colour of a project, else its automatic one; the secondary text colour for no project.
QColor color(const std::optional<QString>& project);
// A 12 × 12 image with the project's colour as an 8-point dot in its middle,
// drawn in its own colour in every mode so menus never tint it.
QIcon menuDot(const QString& project);

// The chosen project colours and client icons of the snapshot shown last.
// Any thread may read them; the lock is held only for map reads and the swap.
class Choices : public QObject {
  Q_OBJECT

 public:
  explicit Choices(QObject* parent = nullptr);

  // Takes the choices of a snapshot's appearance records; announces `changed`
  // after unlocking, and only when they differ from the current ones.
  void update(const std::vector<Appearance>& records);

  std::optional<QColor> color(const QString& project) const;
  // The chosen colour text exactly as stored.
  std::optional<QString> hex(const QString& project) const;
  // The path of the client's icon image.
  std::optional<QString> icon(const QString& client) const;

 signals:
  void changed();

 private:
  mutable QMutex lock_;
  QHash<QString, QColor> colors_;
  QHash<QString, QString> hex_;
  QHash<QString, QString> icons_;
};

// The application's one set of choices, made empty on first use.
Choices& choices();

}  // namespace ProjectColor

}  // namespace pendrel
