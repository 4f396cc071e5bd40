/*
 * Checks how PathModel sorts path texts into kinds and turns them into local paths. Roots set with
 * setDriveRoot and setShareRoot stay set for the rest of the process, so ToLocal checks the
 * unmapped cases before it sets them.
 */
#include "platform/system/PathModel.h"

#include <gtest/gtest.h>

using zm::PathModel;
using Kind = PathModel::Kind;

TEST(PathModel, Classify)
{
    // A single letter and a colon is a drive even with forward slashes after it, as in "a:b/c". A
    // colon further into the text leaves it Relative. Two leading backslashes make a share, and a
    // scheme such as mailto: makes a URL.
    struct Case { const char* name; Kind kind; } cases[] = {
        {"", Kind::Empty}, {"  ", Kind::Empty}, {"/home/a.zmf", Kind::Local}, {"clip.avi", Kind::Relative},
        {"sub\\clip.avi", Kind::Relative}, {"C:\\video\\a.avi", Kind::Drive}, {"c:/v.avi", Kind::Drive},
        {"\\\\server\\share\\a.zmf", Kind::Share}, {"http://h/a.zmf", Kind::Url}, {"file:///tmp/a", Kind::Url},
        {"mailto:x@y", Kind::Url}, {"a:b/c", Kind::Drive}, {"dir/na:me.avi", Kind::Relative},
    };
    for (const auto& c : cases) EXPECT_EQ(PathModel::classify(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST(PathModel, ToLocal)
{
    // Backslashes become slashes, and the relative path is joined to the base given as the second
    // argument.
    EXPECT_EQ(PathModel::toLocal("sub\\clip.avi", "/data"), QString("/data/sub/clip.avi"));
    EXPECT_EQ(PathModel::toLocal("/x/../y.avi"), QString("/y.avi"));
    EXPECT_EQ(PathModel::toLocal("file:///tmp/a%20b.avi"), QString("/tmp/a b.avi"));
    // "localhost" is this machine, in any case; a path after "file:" alone too.
    EXPECT_EQ(PathModel::toLocal("file://localhost/tmp/a%20b.avi"), QString("/tmp/a b.avi"));
    EXPECT_EQ(PathModel::toLocal("FILE://LocalHost/tmp/a.avi"), QString("/tmp/a.avi"));
    EXPECT_EQ(PathModel::toLocal("file:/tmp/a.avi"), QString("/tmp/a.avi"));
    // A URL of another scheme gives no local path, and neither does a drive letter that has no
    // root mapped yet.
    EXPECT_FALSE(PathModel::toLocal("http://host/a.avi"));
    EXPECT_FALSE(PathModel::toLocal("Q:\\nothing.avi"));
    // The drive is mapped by its lower-case letter, yet the upper-case "Q:" in the next line
    // resolves through it.
    PathModel::setDriveRoot('q', "/mnt/q");
    EXPECT_EQ(PathModel::toLocal("Q:\\v\\a.avi"), QString("/mnt/q/v/a.avi"));
    EXPECT_FALSE(PathModel::toLocal("\\\\srv\\sh\\a.zmf"));
    PathModel::setShareRoot("/net");
    EXPECT_EQ(PathModel::toLocal("\\\\srv\\sh\\a.zmf"), QString("/net/srv/sh/a.zmf"));
}
