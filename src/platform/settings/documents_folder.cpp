/*
 * Uses the home folder when Qt finds no documents location, and returns the path cleaned.
 */
#include "platform/settings/documents_folder.h"

#include <QDir>
#include <QStandardPaths>

std::string DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir::cleanPath(folder).toStdString();
}
