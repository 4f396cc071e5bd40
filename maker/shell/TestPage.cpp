/*
 * Produces the test page text. It builds the viewing control's class id without braces, escaped
 * attribute values, the HTML lines of either the OBJECT or the EMBED form, their bytes in the
 * system code page, and the proposed page path and URL. testPageLines makes every choice from
 * TestPageOptions; testPageBytes only encodes and joins the lines.
 */
#include "maker/shell/TestPage.h"

#include "interfaces/Zelmarin.h"
#include "platform/system/CodePage.h"

#include <QFileInfo>

#include <algorithm>

namespace zm::maker {

QString viewingControlClassId()
{
    const QString braced = ZelmarinClsid::Zelmarin.toString();
    // Drops the first and last characters (the braces) and upper-cases the rest.
    return braced.mid(1, braced.size() - 2).toUpper();
}

QString escapeAttribute(const QString& value)
{
    QString out = value;
    // The ampersand is replaced first; otherwise the ampersands of the entities added below would
    // be escaped again. Example: a"b becomes a&quot;b.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QStringList testPageLines(const TestPageOptions& o)
{
    // The quoted, escaped path serves as the value in both forms.
    const QString source = QLatin1Char('"') + escapeAttribute(o.contentFile) + QLatin1Char('"');
    QStringList lines{QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"),
                      o.activeX ? QStringLiteral("<TITLE>Zelmarin ActiveX Test Page</TITLE>") : QStringLiteral("<TITLE>Zelmarin Plug-in Test Page</TITLE>"),
                      QStringLiteral("</HEAD>"), QStringLiteral("<BODY>"), QString()};
    if (o.activeX) {
        static const char* const hidden[4] = {"ShowControls", "ShowDescription", "ShowIndicator", "ShowTracker"};
        lines << QStringLiteral("<OBJECT ID=\"Zelmarin1\" WIDTH=540 HEIGHT=400")
              << QStringLiteral("CLASSID=\"CLSID:%1\">").arg(viewingControlClassId())
              << QStringLiteral("<PARAM NAME=\"FileName\" VALUE=%1>").arg(source)
              << QStringLiteral("<PARAM NAME=\"VideoWindowMode\" VALUE=\"0\">");
        // Only the first four boxes that are unticked are written, each as VALUE "0", so a ticked
        // box leaves the control's own setting.
        for (int i = 0; i < 4; ++i)
            if (!o.control[std::size_t(i)]) lines << QStringLiteral("<PARAM NAME=\"%1\" VALUE=\"0\">").arg(QLatin1String(hidden[i]));
        // Show Position Controls works the other way: it is written, as -1, only when ticked.
        if (o.control[4]) lines << QStringLiteral("<PARAM NAME=\"ShowPositionControls\" VALUE=\"-1\">");
        lines << QStringLiteral("</OBJECT>") << QString();
    } else {
        // Width and height come from the options; only this form uses them.
        QString embed = QStringLiteral("<EMBED SRC=%1 Width=%2 HEIGHT=%3 ").arg(source).arg(o.width).arg(o.height);
        if (o.autoStart) embed += QStringLiteral("AutoStart=True ");
        // The plug-in rewinds unless told not to: an unticked box is written out.
        embed += o.autoRewind ? QStringLiteral("AutoRewind=True ") : QStringLiteral("AutoRewind=False ");
        if (o.loop) embed += QStringLiteral("LoopPlay=True ");
        lines << embed + QLatin1Char('>') << QStringLiteral("</EMBED>");
    }
    lines << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return lines;
}

QByteArray testPageBytes(const TestPageOptions& options)
{
    QByteArray bytes;
    // Every line, the last included, ends with CR LF.
    for (const QString& line : testPageLines(options)) bytes += CodePage::fromUnicode(line) + "\r\n";
    return bytes;
}

QString proposedTestPage(const QString& contentPath)
{
    // The cut is the last backslash, colon or slash. With none of them, each search gives -1, so
    // cut + 1 is 0 and the whole path counts as the name.
    const qsizetype cut = std::max({contentPath.lastIndexOf(QLatin1Char('\\')), contentPath.lastIndexOf(QLatin1Char(':')),
                                    contentPath.lastIndexOf(QLatin1Char('/'))});
    const QString name = contentPath.mid(cut + 1);
    return contentPath.left(cut + 1) + QStringLiteral("Test_") + name.left(std::max<qsizetype>(0, name.size() - 3)) + QStringLiteral("htm");
}

QString testPageUrl(const QString& pagePath)
{
    // A relative path is made absolute against the current directory.
    return QStringLiteral("file://") + QFileInfo(pagePath).absoluteFilePath();
}

}  // namespace zm::maker
