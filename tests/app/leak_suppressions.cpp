// Allocations that system libraries under Qt keep until the process ends, which LeakSanitizer must not report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libQt6Pdf.so\nleak:QScroller::grabGesture\n"; }
