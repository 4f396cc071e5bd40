#pragma once
// The desktop's default web browser for tests: a do-nothing program of the test's own, named in
// the user's XDG defaults, whose starts are recorded instead of run. GIO reads the defaults once
// per process, so every test of a program installs the same browser.

#include <QString>
#include <QStringList>

namespace zmtest {

class RecordedBrowser {
public:
    // Installs the browser and records its starts for the object's life.
    RecordedBrowser();
    ~RecordedBrowser();
    RecordedBrowser(const RecordedBrowser&) = delete;
    RecordedBrowser& operator=(const RecordedBrowser&) = delete;

    // Each start as "program arguments...".
    const QStringList& launched() const { return launched_; }
    void clear() { launched_.clear(); }

    // Writes the defaults and the program where the user's data and configuration live (files
    // already as wanted are left alone).
    static void install();
    // The browser program's path.
    static QString program();

private:
    QStringList launched_;
};

}  // namespace zmtest
