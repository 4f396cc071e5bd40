/*
 * Tests the VB-style Collection, whose positions start at 1 and whose keys match without letter
 * case. Add places items by position or by key, either before or after another item. The tests
 * also cover failure codes, enumeration that is not affected by later removals, and Item reached
 * through dispatch. The contents helper reads items through at(i) from 1 to Count, so each
 * comparison also checks positions.
 */
#include "platform/automation/Collection.h"

#include <gtest/gtest.h>

using namespace zm;

namespace {
QStringList contents(Collection& c)
{
    QStringList out;
    for (int i = 1; i <= c.Count(); ++i) out << c.at(i).asString();
    return out;
}
}  // namespace

TEST(Collection, AddWithKeysAndPlaces)
{
    auto c = Collection::create();
    ASSERT_EQ(c->Add(Variant("b"), Variant("kb")), S_OK);
    ASSERT_EQ(c->Add(Variant("d")), S_OK);
    // Placed before position 1, so "a" goes first; the next Add goes after the item keyed "kb",
    // which gives a, b, c, d.
    ASSERT_EQ(c->Add(Variant("a"), Variant::missing(), Variant(1)), S_OK);
    ASSERT_EQ(c->Add(Variant("c"), Variant("KC"), Variant::missing(), Variant("KB")), S_OK);
    EXPECT_EQ(contents(*c), QStringList({"a", "b", "c", "d"}));
    Variant v;
    ASSERT_EQ(c->Item(Variant("kc"), &v), S_OK);  // keys ignore letter case
    EXPECT_EQ(v.asString(), "c");
    // The key differs only in case from "kb", so the Add is refused and the count stays 4.
    EXPECT_EQ(c->Add(Variant("x"), Variant("Kb")), VBE_KEY_EXISTS);
    EXPECT_EQ(c->Count(), 4);
}

TEST(Collection, ItemAndRemoveFailures)
{
    auto c = Collection::create();
    c->Add(Variant("a"), Variant("k"));
    Variant v;
    // Position 0 and a position past the end give VBE_SUBSCRIPT, while an unknown key gives
    // VBE_INVALID_CALL.
    EXPECT_EQ(c->Item(Variant(0), &v), VBE_SUBSCRIPT);
    EXPECT_EQ(c->Item(Variant(2), &v), VBE_SUBSCRIPT);
    EXPECT_EQ(c->Item(Variant("zz"), &v), VBE_INVALID_CALL);
    EXPECT_EQ(c->Remove(Variant("zz")), VBE_INVALID_CALL);
    // at(0) out of range yields an empty value instead of an error code.
    EXPECT_TRUE(c->at(0).isEmpty());
    ASSERT_EQ(c->Remove(Variant("K")), S_OK);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_FALSE(c->containsKey("k"));
    ASSERT_EQ(c->Add(Variant("again"), Variant("k")), S_OK);  // a removed key is free again
}

TEST(Collection, EnumerationIsASnapshotAndDispatchWorks)
{
    auto c = Collection::create();
    for (int i = 1; i <= 3; ++i) c->Add(Variant(i));
    ComPtr<IEnumVariant> e;
    c->NewEnum(e);
    c->Remove(Variant(1));
    Variant v;
    int seen = 0;
    while (e->Next(&v) == S_OK) seen += v.asLong();
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(get(c.get(), "Count").asLong(), 2);
    Args a{Variant(1)};
    Variant r;
    // Property get on DISPID_VALUE with argument 1 returns item 1, which is 2 once the first item
    // has been removed.
    ASSERT_EQ(invoke(c.get(), DISPID_VALUE, InvokeKind::PropertyGet, a, &r), S_OK);
    EXPECT_EQ(r.asLong(), 2);
}

// Keys must find their items after entries before them came and went, looked up at any time.
TEST(Collection, KeysFollowTheirItemsThroughInsertsAndRemovals)
{
    auto c = Collection::create();
    c->reserve(8);
    QStringList model;  // item i is stored under key "k" + item
    auto add = [&](const QString& item, const Variant& before, const Variant& after, int modelAt) {
        // Keys are stored as "K"+item and looked up as "k"+item, so each check also tests that
        // keys ignore case.
        ASSERT_EQ(c->Add(Variant(item), Variant("K" + item), before, after), S_OK) << item.toStdString();
        model.insert(modelAt, item);
    };
    auto check = [&] {
        ASSERT_EQ(contents(*c), model);
        for (const QString& item : model) {
            Variant v;
            ASSERT_EQ(c->Item(Variant("k" + item), &v), S_OK) << item.toStdString();
            EXPECT_EQ(v.asString(), item);
        }
    };
    const Variant none = Variant::missing();
    // Model after each step: c; c d; a c d; then a b c d with b after "ka"; then a b c d e.
    add("c", none, none, 0);
    add("d", none, none, 1);
    add("a", Variant(1), none, 0);
    check();
    add("b", none, Variant("ka"), 1);
    add("e", none, none, 4);
    check();
    // Two removals at position 1 leave c d e; "x" goes before "KD" (c x d e), then removing "kc"
    // leaves x d e.
    ASSERT_EQ(c->Remove(Variant(1)), S_OK);
    model.removeAt(0);
    ASSERT_EQ(c->Remove(Variant(1)), S_OK);  // two moves before the next look-up
    model.removeAt(0);
    check();
    add("x", Variant("KD"), none, 1);
    ASSERT_EQ(c->Remove(Variant("kc")), S_OK);
    model.removeAt(0);
    check();
    EXPECT_EQ(c->Add(Variant("again"), Variant("kE"), Variant(1)), VBE_KEY_EXISTS);
    // An after-key that does not exist makes the Add invalid.
    EXPECT_EQ(c->Add(Variant("late"), Variant("kz"), Variant("k-none")), VBE_INVALID_CALL);
    EXPECT_FALSE(c->containsKey("kz"));  // a refused Add leaves no key behind
    check();
}

TEST(Collection, KeysIgnoreCaseBeyondAscii)
{
    auto c = Collection::create();
    ASSERT_EQ(c->Add(Variant("1"), Variant(QStringLiteral("Élan"))), S_OK);
    // Letter case is folded for non-ASCII letters as well, so "Élan", "éLAN" and "ÉLAN" are one
    // key.
    EXPECT_EQ(c->byKey(QStringLiteral("éLAN")).asString(), "1");
    EXPECT_EQ(c->Add(Variant("2"), Variant(QStringLiteral("ÉLAN"))), VBE_KEY_EXISTS);
    // A key made of digits stays a string key, leading zeros included.
    ASSERT_EQ(c->Add(Variant("3"), Variant(QStringLiteral("00005"))), S_OK);
    EXPECT_EQ(c->byKey(QStringLiteral("00005")).asString(), "3");
}
