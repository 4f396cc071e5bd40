#pragma once
// What the page host's tests share: the stand-in plug-in's trace, pages written to files, a
// recorded browser launcher and bounded waits.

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

// The desktop's default browser is a recorded launcher for the test's life.
class RecordedBrowser {
public:
    RecordedBrowser();
    ~RecordedBrowser();
    RecordedBrowser(const RecordedBrowser&) = delete;
    RecordedBrowser& operator=(const RecordedBrowser&) = delete;
    const QStringList& launched() const { return launched_; }

private:
    QStringList launched_;
};

void writeFile(const QString& path, const QByteArray& bytes);
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace zmtest
