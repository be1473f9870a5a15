// DiaryRunStart: QProcess's detached start, its streams on the null device.
#include "app/ui/diary/diary_run_start.h"

#include <QProcess>

#include <stdexcept>

namespace pendrel::DiaryRunStart {

void detached(const DiaryForcedRun::Launch& launch) {
  QProcess process;
  process.setProgram(QString::fromStdString(launch.executable));
  QStringList arguments;
  for (const auto& argument : launch.arguments) arguments << QString::fromStdString(argument);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (!process.startDetached()) throw std::runtime_error(process.errorString().toStdString());
}

}  // namespace pendrel::DiaryRunStart
