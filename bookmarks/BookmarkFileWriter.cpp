#include "bookmarks/BookmarkFileWriter.h"

#include "bookmarks/MarkupText.h"

namespace zm::favlist {
namespace {

void appendLine(QByteArray& out, const QString& line)
{
    out += MarkupText::encodeLine(line);
    out += "\r\n";
}

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

}  // namespace

QByteArray BookmarkFileWriter::render(const BookmarkNode& root)
{
    QByteArray out;
    for (const char* line : {"<!DOCTYPE Zelmarin-Bookmark-file-1>", "<!-- This is an automatically generated file.",
                             "It will be read and overwritten.", "Do Not Edit! -->", "<TITLE>Bookmarks of Zelmarin Player</TITLE>",
                             "<H1>Bookmarks of Zelmarin Player</H1>", ""})
        appendLine(out, QString::fromLatin1(line));
    writeFolder(out, root, 0);
    return out;
}

void BookmarkFileWriter::writeFolder(QByteArray& out, const BookmarkNode& folder, int indent)
{
    appendLine(out, spaces(indent) + QStringLiteral("<DL><p>"));
    for (const BookmarkEntry& item : folder.items) {
        out += itemLine(item, indent);
        out += "\r\n";
    }
    for (const BookmarkNode& sub : folder.folders) {
        appendLine(out, spaces(indent + 4) + QStringLiteral("<DT><H3>") + MarkupText::escape(sub.name) + QStringLiteral("</H3>"));
        writeFolder(out, sub, indent + 4);
    }
    appendLine(out, spaces(indent) + QStringLiteral("</DL><p>"));
}

QByteArray BookmarkFileWriter::itemLine(const BookmarkEntry& item, int indent)
{
    const QString line = spaces(indent + 4) + QStringLiteral("<DT><A HREF=\"") + MarkupText::escape(item.link) + QStringLiteral("\" ZMF_NAME=\"")
                         + MarkupText::escape(item.zmfName) + QStringLiteral("\" ZMF_POSITION=\"") + QString::number(item.zmfPosition)
                         + QStringLiteral("\" ZMF_OBJNAME=\"") + MarkupText::escape(item.zmfObjName) + QStringLiteral("\">")
                         + MarkupText::escape(item.description) + QStringLiteral("</A>");
    return MarkupText::encodeLine(line);
}

}  // namespace zm::favlist
