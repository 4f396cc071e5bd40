#pragma once
// A temporary folder for content files and a prompt recorder for the messages of Read and Save.

#include "tests/data/DataHelpers.h"

#include "platform/system/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zmtest {

class FileFixture : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    static QByteArray readFile(const QString& p)
    {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
        return f.readAll();
    }

    // Reads `bytes` through a file into `doc`; the result of Read, or the failure.
    zm::HRESULT read(_cZmFile& doc, const QByteArray& bytes, bool* ok = nullptr)
    {
        doc.SetFileName(writeFile(QStringLiteral("in.zmf"), bytes));
        bool result = false;
        const zm::HRESULT hr = doc.Read(&result);
        if (ok) *ok = result;
        return hr;
    }

    // Saves `doc` under `name` and gives the bytes written.
    QByteArray save(_cZmFile& doc, const QString& name = QStringLiteral("out.zmf"))
    {
        doc.SetFileName(path(name));
        EXPECT_EQ(doc.SaveChecked(), zm::S_OK);
        return readFile(path(name));
    }

    QTemporaryDir dir_;
    zm::ScriptedPrompts prompts_;
};

}  // namespace zmtest
