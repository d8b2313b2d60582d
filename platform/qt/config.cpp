// The configuration folder of the Qt backend: ~/.config/kolvane (or wherever
// XDG_CONFIG_HOME points), the same at every start.
#include <QStandardPaths>

#include "platform/platform.h"

std::string PlatformConfigDirectory()
{
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/kolvane"))
        .toStdString();
}
