// The configuration folder of the Qt backend: ~/.config/kolvane, or kolvane in
// XDG_CONFIG_HOME when that names a folder by an absolute path; a relative one
// is ignored, as the XDG base directory rules ask. The same at every start.
#include <QDir>
#include <QStandardPaths>

#include "platform/platform.h"

std::string PlatformConfigDirectory()
{
    const QString given = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString folder = !given.isEmpty() && QDir::isRelativePath(given)
                               ? QDir::homePath() + QStringLiteral("/.config")
                               : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QStringLiteral("/kolvane")).toStdString();
}
