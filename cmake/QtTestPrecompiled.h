// The tests' precompiled headers: the program's common Qt headers and the test library.
#pragma once

#include "QtPrecompiled.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
