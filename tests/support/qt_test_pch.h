// The test headers and the Qt widgets that the desktop application's tests use most, parsed once for all of them
// in the test command's build. Qt's test module stays out: its headers read the program's own build folder.
#pragma once

#include "tests/support/test_pch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
