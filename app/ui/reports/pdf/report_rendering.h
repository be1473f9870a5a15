// ReportRendering: a built report document with its PDF, made in one call from report rows and options.
#pragma once

#include <QByteArray>
#include <cstdint>

#include "app/ui/reports/core/report_data.h"
#include "app/ui/reports/core/report_document.h"

namespace pendrel {

struct ReportRendering {
  ReportDocument document;
  QByteArray pdf;

  // Builds the document (agents by their display names), its texts in the
  // options' language and its PDF on the options' paper. Any thread.
  static ReportRendering make(const ReportData& data, const ReportOptions& options, std::int64_t generatedAt);

  // Nobody's work and no expenses: no sections and no you, agents or expenses item in the summary.
  bool isEmpty() const;

  // Whether the document reads the same as one generated at `at`: its generation shows as a day, so a rendering of
  // the same rows and options made earlier that day can stand for one made now.
  bool readsAsOf(std::int64_t at) const;
};

}  // namespace pendrel
