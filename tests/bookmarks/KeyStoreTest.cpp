// The read-only key store and the profile text it and the shortcut files are read by.

#include "platform/system/KeyStore.h"
#include "tests/bookmarks/BookmarkTestSupport.h"

using namespace zm;
using namespace zmtest;

TEST(KeyStoreProfile, NamesIgnoreCaseAndSpacesAndTheFirstMatchWins)
{
    // Sections and names match without regard to case or surrounding spaces, and lines may end in
    // CRLF, CR or LF. URL appears twice in one section and the first value wins. The second,
    // lower-case section still supplies Quoted, Empty and With for lookups of InternetShortcut.
    const QString text = QStringLiteral(
        "; comment=no\r\n[Shortcut]\r\nURL=wrong section\r\n"
        "[ InternetShortcut ]\rurl = first value \r"
        "URL=second\n[internetshortcut]\nQuoted=\"  kept spaces  \"\nEmpty=\nWith=equals=inside\n");
    const struct {
        const char* section;
        const char* name;
        // Quotes are stripped but the spaces inside them kept, and only the first equals sign
        // splits name from value. A line starting with a semicolon is no entry.
        const char* expected;  // nullptr: absent
    } cases[] = {
        {"InternetShortcut", "URL", "first value"}, {"INTERNETSHORTCUT", "url", "first value"}, {"internetshortcut", "Quoted", "  kept spaces  "},
        {"InternetShortcut", "Empty", ""},          {"InternetShortcut", "With", "equals=inside"},  {"Shortcut", "URL", "wrong section"},
        {"InternetShortcut", "Missing", nullptr},   {"Nowhere", "URL", nullptr},                    {"", "comment", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.name);
        const auto v = KeyStore::profileValue(text, QString::fromLatin1(c.section), QString::fromLatin1(c.name));
        if (c.expected) {
            ASSERT_TRUE(v);
            EXPECT_EQ(*v, QString::fromLatin1(c.expected));
        } else {
            EXPECT_FALSE(v);
        }
    }
}

// filePath follows ZELMARIN_KEYSTORE. A key is the section named by the root's name, a backslash
// and the key path. Before the file exists the read gives nothing, and the same key under
// LocalMachine stays absent.
TEST(KeyStore, ReadsTheFileNamedByTheEnvironmentKeyedByRootAndKey)
{
    QTemporaryDir dir;
    ScopedEnv store("ZELMARIN_KEYSTORE", dir.filePath("keys.ini"));
    EXPECT_EQ(KeyStore::filePath(), dir.filePath("keys.ini"));
    const QString key = QStringLiteral(R"(Software\Example\Key With Spaces)");
    EXPECT_FALSE(KeyStore::readString(KeyStore::Root::CurrentUser, key, "Value"));
    // The value is kept whole, so a comma or semicolon after the equals sign is part of it.
    writeBytes(dir.filePath("keys.ini"), "[HKEY_CURRENT_USER\\Software\\Example\\Key With Spaces]\nValue=/a path, with; commas\n");
    EXPECT_EQ(KeyStore::readString(KeyStore::Root::CurrentUser, key, "value").value_or("absent"), "/a path, with; commas");
    EXPECT_FALSE(KeyStore::readString(KeyStore::Root::LocalMachine, key, "Value"));
}

TEST(KeyStore, DefaultFileIsInTheUsersConfigFolder)
{
    // An empty variable counts as unset, so the default path is used.
    ScopedEnv store("ZELMARIN_KEYSTORE", QString());
    EXPECT_TRUE(KeyStore::filePath().endsWith("/Zelmarin/keystore.ini"));
}
