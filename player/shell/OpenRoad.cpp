/*
 * commandLineName rejoins the arguments after the program's own name and strips one leading and
 * one trailing quote. absoluteName prefixes only relative names with the program folder, adding a
 * slash when the folder lacks one.
 */
#include "player/shell/OpenRoad.h"

#include "platform/system/PathModel.h"

namespace zm::player {

QString OpenRoad::commandLineName(const QStringList& arguments)
{
    QString line = arguments.mid(1).join(QLatin1Char(' '));
    if (line.startsWith(QLatin1Char('"'))) line.remove(0, 1);
    if (line.endsWith(QLatin1Char('"'))) line.chop(1);
    return line;
}

QString OpenRoad::absoluteName(const QString& name, const QString& programFolder)
{
    if (PathModel::classify(name) != PathModel::Kind::Relative) return name;
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + PathModel::withSlashes(name);
}

}  // namespace zm::player
