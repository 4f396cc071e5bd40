/*
 * Tests a recent-files list kept in an INI settings group. It holds at most five entries, newest
 * first, and an entry differing only in case moves to the front. Gaps and empty values close up on
 * read, positions are one-based and checked, and each key is a space followed by the number.
 */
#include "platform/ui/RecentFile.h"

#include <QSettings>
#include <gtest/gtest.h>

using zm::RecentFile;

namespace {

constexpr const char* kKey = "Zelmarin\\zmTestRecent";

class RecentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing and syncing this INI scope before each test keeps entries from earlier runs out
        // of the list.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Zelmarin", "zmTestRecent");
        s.clear();
        s.sync();
        list.setKey(kKey);
        list.setSubKey("RecentFile");
    }
    QString stored(int i)
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Zelmarin", "zmTestRecent");
        // Reads the settings directly, not through the list, to see what SetRecentFile actually
        // wrote under the RecentFile group.
        return s.value("RecentFile/" + RecentFile::settingsKey(i)).toString();
    }
    bool has(int i)
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Zelmarin", "zmTestRecent");
        return s.contains("RecentFile/" + RecentFile::settingsKey(i));
    }
    RecentFile list;
};

TEST_F(RecentFileTest, SixPathsKeepTheLastFiveNewestFirst)
{
    for (int i = 1; i <= 6; ++i) list.SetRecentFile(QString("/f%1.zmf").arg(i));
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.at(1), "/f6.zmf");
    EXPECT_EQ(list.at(5), "/f2.zmf");
    // Position i holds the path added as number 7 - i. Position 1 is /f6.zmf, position 5 is
    // /f2.zmf, and /f1.zmf fell off as the sixth.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(stored(i), QString("/f%1.zmf").arg(7 - i));
    RecentFile again;
    again.setKey(kKey);
    again.setSubKey("RecentFile");
    // A second list on the same key must read back the same entries in the same order.
    again.ReadFromRegister();
    EXPECT_EQ(again.entries(), list.entries());
}

TEST_F(RecentFileTest, OldestEntryMovesToTheFrontWithoutLoss)
{
    for (int i = 1; i <= 5; ++i) list.SetRecentFile(QString("/f%1").arg(i));
    list.SetRecentFile("/f1");
    EXPECT_EQ(list.entries(), QStringList({"/f1", "/f5", "/f4", "/f3", "/f2"}));
}

TEST_F(RecentFileTest, EntriesDifferingInCaseAreOneAndTheLaterTextStays)
{
    list.SetRecentFile("c:\\a.zmf");
    list.SetRecentFile("C:\\A.ZMF");
    EXPECT_EQ(list.entries(), QStringList({"C:\\A.ZMF"}));
}

TEST_F(RecentFileTest, GapsAndEmptyValuesCloseUpAndTheNextWriteRewritesTheSection)
{
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Zelmarin", "zmTestRecent");
        s.setValue("RecentFile/" + RecentFile::settingsKey(2), "two");
        s.setValue("RecentFile/" + RecentFile::settingsKey(3), "");
        s.setValue("RecentFile/" + RecentFile::settingsKey(4), "four");
    }
    list.ReadFromRegister();
    // Key 3 held an empty string and keys 1 and 5 were absent, so only two and four survive, in
    // key order.
    EXPECT_EQ(list.entries(), QStringList({"two", "four"}));
    list.SetRecentFile("new");
    EXPECT_EQ(stored(1), "new");
    EXPECT_EQ(stored(2), "two");
    EXPECT_EQ(stored(3), "four");
    // The write replaced the whole group, so the old key 4 holding four is gone rather than left
    // behind.
    EXPECT_FALSE(has(4));
    EXPECT_FALSE(has(5));
}

TEST_F(RecentFileTest, PositionsOutsideTheListAreAnErrorOfTheList)
{
    list.SetRecentFile("one");
    QString out = "kept";
    // Positions are one-based: 0 and anything past Count return the subscript error and leave out
    // unchanged.
    EXPECT_EQ(list.GetRecentFile(0, out), zm::VBE_SUBSCRIPT);
    EXPECT_EQ(list.GetRecentFile(2, out), zm::VBE_SUBSCRIPT);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(list.GetRecentFile(1, out), zm::S_OK);
    EXPECT_EQ(out, "one");
}

TEST(RecentFileKeys, SettingsKeysAndApplicationNames)
{
    EXPECT_EQ(RecentFile::settingsKey(3), " 3");
    EXPECT_EQ(RecentFile::organisationAndApplication("Zelmarin\\zmMaker"), std::make_pair(QString("Zelmarin"), QString("zmMaker")));
    EXPECT_EQ(RecentFile::organisationAndApplication("zmPlayer").second, "zmPlayer");
}

}  // namespace
