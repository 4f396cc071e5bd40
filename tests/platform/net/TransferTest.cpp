// Transfers against a loopback server: replies, redirects, time-out, size cap, and the local
// names taken from addresses.

#include "platform/net/DownloadFolder.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace zm::net;
using zmtest::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

namespace {

// Returns an empty array when the file can't be opened, so a missing file fails the comparison
// instead of throwing.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh loopback server and settings with a 1500 ms time-out and a 4096-byte cap,
// which the /slow and 5000-byte /big routes are meant to exceed.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listening());
        settings.timeoutMs = 1500;
        settings.maxBytes = 4096;
        server.route("/ok/a.zmf", Reply::bytes(200, "content bytes"));
        server.route("/moved/a.zmf", Reply::redirect(server.url("/ok/a.zmf")));
        // Redirects to itself, so following it never ends and the transfer must fail.
        server.route("/loop/a.zmf", Reply::redirect(server.url("/loop/a.zmf")));
        server.route("/slow/a.zmf", Reply::bytes(200, "late", 4000));
        server.route("/big/a.zmf", Reply::bytes(200, QByteArray(5000, 'x')));
        server.route("/teapot/a.zmf", Reply::bytes(418, "short and stout"));
    }
    LoopbackHttpServer server;
    TransferSettings settings;
};

}  // namespace

TEST_F(TransferTest, OutcomesOfReplies)
{
    struct Case {
        const char* path;
        TransferStatus status;
    } cases[] = {
        {"/ok/a.zmf", TransferStatus::Ok},        {"/moved/a.zmf", TransferStatus::Ok},
        {"/missing/a.zmf", TransferStatus::HttpError}, {"/teapot/a.zmf", TransferStatus::HttpError},
        {"/loop/a.zmf", TransferStatus::Failed},  {"/slow/a.zmf", TransferStatus::TimedOut},
        {"/big/a.zmf", TransferStatus::TooLarge},
    };
    // The cases share one target name, a.zmf, and run in order: the failures after the two
    // successes prove a failed transfer also removes the file an earlier success left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // /missing has no route, so the server's own error reply must count as an HttpError, like
        // the 418.
        const TransferResult r = DownloadFolder::download(server.url(QString::fromLatin1(c.path)), settings);
        EXPECT_EQ(r.status, c.status) << r.error.toStdString();
        const QString target = DownloadFolder::path() + QStringLiteral("/a.zmf");
        if (c.status == TransferStatus::Ok) {
            EXPECT_EQ(r.localPath, target);
            EXPECT_EQ(bytesOf(target), QByteArray("content bytes"));
        } else {
            // A failure leaves no file of that name, not even one an earlier transfer wrote.
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_TRUE(r.localPath.isEmpty());
        }
    }
}

// safeName must take only the last segment of the URL path. It must refuse an empty segment, ".",
// "..", and any segment holding backslashes. Query and fragment never count, and case and percent
// escapes are kept as written.
TEST_F(TransferTest, NamesFromAddressesAreNeverPaths)
{
    const struct {
        const char* url;
        const char* name;  // null: refused
    } cases[] = {
        {"http://h/dir/a.zmf", "a.zmf"}, {"http://h/a.zmf", "a.zmf"}, {"a.zmf", "a.zmf"},
        {"http://h/dir/", nullptr},      {"http://h/dir/..", nullptr}, {"http://h/dir/.", nullptr},
        {"http://h/dir/a\\..\\b.zmf", nullptr}, {"http://h/..\\x", nullptr},
        // Only the path names the file: never the query or the fragment.
        {"http://h/any/x.zmf?f=../../escaped.zmf", "x.zmf"}, {"http://h/any/x.zmf#/stage2.zmf", "x.zmf"},
        {"http://h/a.png?q=1#/b/stage2.zmf", "a.png"}, {"http://h/a.png#x?f=/b.zmf", "a.png"},
        {"http://h/dir/?f=/a.zmf", nullptr}, {"http://h#/stage2.zmf", nullptr}, {"http://h?f=/a.zmf", nullptr},
        {"http://h", nullptr}, {"HTTP://user@H:80/D/A.ZMF", "A.ZMF"}, {"ftp://h/pub/p%2F..%2Fq.png", "p%2F..%2Fq.png"},
        {"a.zmf?x=/b.zmf", "a.zmf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto name = DownloadFolder::safeName(QString::fromLatin1(c.url));
        if (c.name)
            EXPECT_EQ(name.value_or(QString()).toStdString(), c.name);
        else
            EXPECT_FALSE(name.has_value());
    }
    // The query and fragment never reach the stored name.
    const char* const strays[] = {"/escaped.zmf", "/stage2.zmf", "/../../escaped.zmf"};
    // Leftovers from an earlier run are removed first, so the check below only sees what this
    // download writes.
    for (const char* stray : strays) QFile::remove(DownloadFolder::path() + QLatin1String(stray));
    // The route includes the query, so the server serves it only when the query is sent along
    // while the file is still named from the path.
    server.route("/any/x.zmf?f=../../escaped.zmf", Reply::bytes(200, "query"));
    const TransferResult queried = DownloadFolder::download(server.url("/any/x.zmf?f=../../escaped.zmf#/stage2.zmf"), settings);
    ASSERT_TRUE(queried.ok()) << queried.error.toStdString();
    EXPECT_EQ(queried.localPath, DownloadFolder::path() + QStringLiteral("/x.zmf"));
    EXPECT_EQ(bytesOf(queried.localPath), QByteArray("query"));
    for (const char* stray : strays)
        EXPECT_FALSE(QFileInfo::exists(DownloadFolder::path() + QLatin1String(stray))) << stray;

    // The name is refused before any request goes out, so the server must never see /dir/.. at
    // all.
    server.route("/dir/..", Reply::bytes(200, "escape"));
    const TransferResult r = DownloadFolder::download(server.url("/dir/.."), settings);
    EXPECT_EQ(r.status, TransferStatus::BadName);
    EXPECT_EQ(server.requests("/dir/.."), 0);
}

// Both the download folder and the per-process folder must exist as directories with no group or
// other permission bits, and must be distinct.
TEST_F(TransferTest, PrivateFoldersAreClosedToOthers)
{
    for (const QString& folder : {DownloadFolder::path(), DownloadFolder::processPath()}) {
        ASSERT_FALSE(folder.isEmpty());
        const QFileInfo info(folder);
        EXPECT_TRUE(info.isDir());
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
    }
    EXPECT_NE(DownloadFolder::processPath(), DownloadFolder::path());
}

TEST_F(TransferTest, OnlyNetworkSchemesAreTransferred)
{
    // The scheme check ignores case.
    EXPECT_TRUE(Transfer::isTransferable("HTTP://h/a"));
    EXPECT_TRUE(Transfer::isTransferable("ftp://h/a"));
    EXPECT_FALSE(Transfer::isTransferable("file:///etc/passwd"));
    // Even when called directly, fetchToFile must refuse a file: URL rather than copy a local file
    // into the download folder.
    const TransferResult r = Transfer::fetchToFile("file:///etc/hostname", DownloadFolder::path() + "/x", settings);
    EXPECT_EQ(r.status, TransferStatus::Failed);
}

// holds must judge a path by where it really leads, not by its text. A ".." detour back into the
// folder, a symbolic link and a hard link to a file inside count. A hard link to a file outside, a
// sibling folder whose name merely begins the same, the folder itself, and a missing file do not.
TEST_F(TransferTest, WhatLiesInTheDownloadFolderByItsRealPath)
{
    const QString folder = DownloadFolder::path();
    ASSERT_FALSE(folder.isEmpty());
    const QString inside = folder + QStringLiteral("/held.zmf");
    const QString sibling = folder + QStringLiteral("2/a.zmf");  // a folder whose name starts the same
    const QString outside = QFileInfo(folder).absolutePath() + QStringLiteral("/outside.zmf");
    const QString link = QFileInfo(folder).absolutePath() + QStringLiteral("/link.zmf");
    for (const QString& file : {inside, sibling, outside}) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    }
    // Other names of one file: a hard link to the one inside, and one to the one outside.
    const QString hard = QFileInfo(folder).absolutePath() + QStringLiteral("/hard.zmf");
    const QString hardOutside = QFileInfo(folder).absolutePath() + QStringLiteral("/hard-outside.zmf");
    // Any links left by an earlier run are removed, since both QFile::link and ::link fail when
    // the new name already exists.
    for (const QString& file : {link, hard, hardOutside}) QFile::remove(file);
    ASSERT_TRUE(QFile::link(inside, link));
    ASSERT_EQ(::link(QFile::encodeName(inside).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(hardOutside).constData()), 0);
    const struct {
        QString file;
        bool held;
    } cases[] = {
        {inside, true},  {folder + QStringLiteral("/../downloads/held.zmf"), true}, {link, true}, {hard, true},
        {outside, false}, {hardOutside, false}, {sibling, false}, {folder, false}, {folder + QStringLiteral("/missing.zmf"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadFolder::holds(c.file), c.held) << c.file.toStdString();
    // The files and links sit in and beside the shared download folder, so they are removed to
    // keep other tests' checks on that folder valid.
    for (const QString& file : {inside, sibling, outside, link, hard, hardOutside}) QFile::remove(file);
}
