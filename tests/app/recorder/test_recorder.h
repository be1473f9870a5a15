// TestRecorder: a recorder whose published state a test sets directly.
#pragma once

#include "app/recorder/focus_recorder.h"

namespace pendrel::test {

class TestRecorder : public FocusRecorder {
 public:
  using FocusRecorder::FocusRecorder;
  using FocusRecorder::setEnabled;
  using FocusRecorder::setError;
  using FocusRecorder::setReady;
  using FocusRecorder::setRules;
  using FocusRecorder::setSnoozedUntil;
  using FocusRecorder::setStatus;
};

}  // namespace pendrel::test
