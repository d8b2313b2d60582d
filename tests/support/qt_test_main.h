// The main of a Qt Test binary: offscreen unless a platform is named, the
// settings in a folder of the test's own, the platform layer around the run.
#pragma once

#include <QTemporaryDir>
#include <QtTest>

#include "platform/platform.h"

template <typename TestObject>
int RunQtTest(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("HOME", config.path().toUtf8());
    PlatformStartup(argc, argv);
    int code = 0;
    {
        TestObject test;
        code = QTest::qExec(&test, argc, argv);
    }
    PlatformShutdown();
    return code;
}
