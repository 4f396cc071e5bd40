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
    ASSERT_EQ(c->Add(Variant("a"), Variant::missing(), Variant(1)), S_OK);
    ASSERT_EQ(c->Add(Variant("c"), Variant("KC"), Variant::missing(), Variant("KB")), S_OK);
    EXPECT_EQ(contents(*c), QStringList({"a", "b", "c", "d"}));
    Variant v;
    ASSERT_EQ(c->Item(Variant("kc"), &v), S_OK);  // keys ignore letter case
    EXPECT_EQ(v.asString(), "c");
    EXPECT_EQ(c->Add(Variant("x"), Variant("Kb")), VBE_KEY_EXISTS);
    EXPECT_EQ(c->Count(), 4);
}

TEST(Collection, ItemAndRemoveFailures)
{
    auto c = Collection::create();
    c->Add(Variant("a"), Variant("k"));
    Variant v;
    EXPECT_EQ(c->Item(Variant(0), &v), VBE_SUBSCRIPT);
    EXPECT_EQ(c->Item(Variant(2), &v), VBE_SUBSCRIPT);
    EXPECT_EQ(c->Item(Variant("zz"), &v), VBE_INVALID_CALL);
    EXPECT_EQ(c->Remove(Variant("zz")), VBE_INVALID_CALL);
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
    ASSERT_EQ(invoke(c.get(), DISPID_VALUE, InvokeKind::PropertyGet, a, &r), S_OK);
    EXPECT_EQ(r.asLong(), 2);
}
