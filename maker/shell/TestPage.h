#pragma once
// The HTML test page: a page that shows a content file through the viewing control (OBJECT with
// PARAM elements) or through the browser plug-in (EMBED). Attribute values are escaped, so a path
// holding quotes, "<" or "&" cannot change the page.

#include <QString>
#include <QStringList>

#include <array>

namespace zm::maker {

// The viewing control's fixed class identifier as a page names it: upper case, no braces.
QString viewingControlClassId();

struct TestPageOptions {
    bool activeX = true;
    QString contentFile;
    // Show Controls, Show Description, Show Indicator, Show Tracker, Show Position Controls.
    std::array<bool, 5> control{};
    bool autoStart = false;
    bool autoRewind = false;
    bool loop = false;
    int width = 0;
    int height = 0;
};

QString escapeAttribute(const QString& value);
QStringList testPageLines(const TestPageOptions& options);
// Every line ended by CR LF, in the 8-bit code page of the system's text files.
QByteArray testPageBytes(const TestPageOptions& options);
// The page proposed for a content file: its folder (up to the last separator or colon), "Test_",
// its name less the last three characters, and "htm".
QString proposedTestPage(const QString& contentPath);
// "file://" and the page's absolute path.
QString testPageUrl(const QString& pagePath);

}  // namespace zm::maker
