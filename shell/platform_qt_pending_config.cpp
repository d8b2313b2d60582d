// STUB: the configuration folder for the Qt backend until
// shell/platform_qt_config.cpp lands (the build leaves this file out as soon
// as that one exists; delete it then with git rm).
#include <QStandardPaths>

#include "shell/platform.h"

std::string PlatformConfigDirectory()
{
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kolvane")
        .toStdString();
}
