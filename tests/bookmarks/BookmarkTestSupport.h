#pragma once
// Small helpers of the bookmark tests: files in a temporary folder, an environment variable
// set for one scope, and the library's classes created through the registry.

#include "interfaces/Favlist.h"
#include "platform/automation/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zmtest {

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

template <class I>
zm::ComPtr<I> create(const char* className)
{
    auto p = zm::ClassRegistry::create<I>(QStringLiteral("Favlist.") + QLatin1String(className));
    EXPECT_TRUE(p) << className;
    return p;
}

// LF line ends, a UTF-8 declaration, ICON and date attributes, DD description lines, HR lines,
// character references, and a root closed without "<p>".
inline QByteArray browserExport(int iconBytes = 64)
{
    const QByteArray icon = "data:image/png;base64," + QByteArray(iconBytes, 'A');
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
           "<!-- This is an automatically generated file.\n"
           "     It will be read and overwritten.\n"
           "     DO NOT EDIT! -->\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\"\n"
           "      content=\"default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'\"></meta>\n"
           "<TITLE>Bookmarks</TITLE>\n"
           "<H1>Bookmarks Menu</H1>\n"
           "\n"
           "<DL><p>\n"
           "    <DT><H3 ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000100\" PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks bar</H3>\n"
           "    <DL><p>\n"
           "        <DT><A HREF=\"https://example.org/search?q=a&amp;b=c\" ADD_DATE=\"1700000000\" ICON=\""
        + icon
        + "\">Tom &amp; Jerry &lt;b&gt;</A>\n"
          "        <DD>A description &amp; more\n"
          "        <DT><H3 ADD_DATE=\"1\">Caf&#233; \xE6\x97\xA5\xE6\x9C\xAC</H3>\n"
          "        <DL><p>\n"
          "            <DT><A HREF=\"https://example.net/&quot;q&quot;\" LAST_VISIT=\"2\">It&#39;s &quot;quoted&quot;</A>\n"
          "        </DL><p>\n"
          "        <HR>\n"
          "    </DL><p>\n"
          "    <DT><A HREF=\"https://www.example.com/\" ADD_DATE=\"1700000000\" ICON_URI=\"https://www.example.com/favicon.ico\" ICON=\""
        + icon
        + "\">Caf\xC3\xA9 cr\xC3\xA8me</A>\n"
          "</DL>\n";
}

// A key store file in `dir` that names the browser stores, installed for the fixture's life.
class KeyStoreFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void setKeyStore(const QString& netscapeFile, const QString& favourites)
    {
        QByteArray ini;
        if (!netscapeFile.isNull())
            ini += "[HKEY_USERS\\.Default\\Software\\Netscape\\Netscape Navigator\\Bookmark List]\nFile Location=" + netscapeFile.toUtf8() + "\n";
        if (!favourites.isNull())
            ini += "[HKEY_USERS\\.Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\nFavorites=" + favourites.toUtf8()
                   + "\n";
        writeBytes(path("keystore.ini"), ini);
    }

    QTemporaryDir dir_;
    // No defaults leak in from the test's own home: HOME is the fixture's folder.
    ScopedEnv home_{"HOME", dir_.path()};
    ScopedEnv store_{"ZELMARIN_KEYSTORE", dir_.filePath("keystore.ini")};
};

// The titles of a folder's bookmarks and the names of its subfolders, for compact checks.
inline QStringList itemTitles(zm::ICollection* items)
{
    QStringList out;
    for (int i = 1; i <= items->Count(); ++i) {
        zm::Variant v;
        items->Item(zm::Variant(i), &v);
        if (auto p = v.asUnknown().query<zm::_cPlayBmkItem>()) out << p->Description();
        else if (auto b = v.asUnknown().query<zm::_cBmkItem>()) out << b->Description();
    }
    return out;
}

// Entry `position` of a collection as interface I (null when it is not one).
template <class I>
zm::ComPtr<I> at(const zm::ComPtr<zm::ICollection>& c, int position)
{
    zm::Variant v;
    c->Item(zm::Variant(position), &v);
    return v.asUnknown().query<I>();
}

}  // namespace zmtest
