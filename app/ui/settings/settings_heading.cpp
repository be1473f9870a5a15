// The heading's font and role.
#include "app/ui/settings/settings_heading.h"

#include "app/ui/kit/text_styles.h"

namespace pendrel::PendrelSettingsHeading {

QLabel* make(const QString& title, QWidget* parent) {
  auto* label = new QLabel(title, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(systemFont(13, QFont::DemiBold));
  label->setAccessibleName(title);
  label->setAccessibleDescription(QStringLiteral("heading"));
  return label;
}

}  // namespace pendrel::PendrelSettingsHeading
