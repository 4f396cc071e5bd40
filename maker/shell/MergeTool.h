#pragma once
// The merge tool that joins the encoded sound, the encoded picture and the image map into the
// output file. It sits next to the program and loads its image-map plug-in only from the plug-in
// folder beside it; it is started directly with an argument list, never through a shell.

#include <QString>
#include <QStringList>

namespace zm::maker {

class MergeTool {
public:
    // The image-map plug-in the merge tool is told to load.
    static constexpr const char* kPlugin = "rmscan.so";

    static QString program(const QString& programFolder);
    // The folder the plug-in must be in (the export's "system folder").
    static QString pluginFolder(const QString& programFolder);
    static bool pluginInstalled(const QString& programFolder);
    static QStringList arguments(const QString& map, const QString& audio, const QString& video, const QString& output);

    struct Outcome {
        bool created = false;  // it exited with 0 and wrote a new, non-empty output
        QString reason;        // otherwise why not: the tool's own message where it gave one
    };

    // Runs the merge and waits for its end, at most `timeoutMs` (then it is killed).
    static Outcome run(const QString& programFolder, const QStringList& arguments, const QString& output, int timeoutMs);
    // The reason a failed merge gives on its standard error: its own message ("rmmerge: ..."),
    // else the first line it wrote; empty when it wrote nothing.
    static QString reasonIn(const QByteArray& standardError);
};

}  // namespace zm::maker
