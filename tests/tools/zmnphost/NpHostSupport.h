#pragma once
// What the page host's tests share: the stand-in plug-in's trace, pages written to files, the
// recorded browser (tests/support) and bounded waits.

#include "tests/support/RecordedBrowser.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zmtest {

// The stand-in plug-in, reached through dlsym in the copy the host loaded.
class FakePlugin {
public:
    static QString folder();
    static QStringList trace();                 // lines since the last clear
    static void clear();
    // Runs `hook` inside each NPP_StreamAsFile; nullptr for none.
    static void onAsFile(void (*hook)());
    static int call(int instance, const char* call, const char* a = nullptr, const char* b = nullptr);
};

void writeFile(const QString& path, const QByteArray& bytes);
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace zmtest
