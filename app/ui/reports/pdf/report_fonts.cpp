// The report's font family: registering the built-in faces and making the Qt font of a layout face.
#include "app/ui/reports/pdf/report_fonts.h"

#include <QFontDatabase>
#include <cmath>

namespace pendrel::ReportPdf {

bool registerReportFonts() {
  static const bool registered = [] {
    bool all = true;
    for (const char* face : {":/report-fonts/NotoSans-Regular.ttf", ":/report-fonts/NotoSans-Medium.ttf",
                             ":/report-fonts/NotoSans-SemiBold.ttf"}) {
      all = QFontDatabase::addApplicationFont(QString::fromLatin1(face)) >= 0 && all;
    }
    return all;
  }();
  return registered;
}

QFont qtFont(const Font& font) {
  QFont made(QString::fromLatin1(fontFamily));
  made.setPixelSize(static_cast<int>(std::lround(font.size * 100)));
  made.setWeight(font.weight == Weight::regular  ? QFont::Normal
                 : font.weight == Weight::medium ? QFont::Medium
                                                 : QFont::DemiBold);
  made.setHintingPreference(QFont::PreferNoHinting);
  made.setKerning(true);
  return made;
}

}  // namespace pendrel::ReportPdf
