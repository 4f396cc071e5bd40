/*
 * Tests late-bound calls on the test Counter class created through the class registry. Members are
 * reached by dispatch identifier or by name without letter case. The tests cover by-reference
 * arguments that are converted and written back, error number, source and text carried both by
 * results and by AutomationError, and argument and conversion failures. They also check that
 * QueryInterface keeps object identity. newCounter records a failure but still returns a possibly
 * null pointer.
 */
#include "platform/automation/ClassRegistry.h"
#include "tests/platform/TestClasses.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;

namespace {
ComPtr<IDispatch> newCounter()
{
    ComPtr<IDispatch> d = ClassRegistry::create<IDispatch>("zmTest.Counter");
    EXPECT_TRUE(d);
    return d;
}
}  // namespace

TEST(Dispatch, ByIdentifierAndByNameWithoutCase)
{
    auto c = newCounter();
    // Dispatch identifier 1 is the Value property, as the name lookup below shows; the short comes
    // back as a Long.
    ASSERT_EQ(putProperty(c.get(), 1, Variant(short(12))), S_OK);
    Variant v;
    ASSERT_EQ(getProperty(c.get(), QStringLiteral("vALUE"), v), S_OK);
    EXPECT_EQ(v.type(), VarType::Long);
    EXPECT_EQ(v.asLong(), 12);
    DispId id = 0;
    EXPECT_EQ(c->GetIDsOfNames(QStringLiteral("swap"), &id), S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(c->GetIDsOfNames(QStringLiteral("Nope"), &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(c->GetTypeName(), "Counter");
}

TEST(Dispatch, ByReferenceArgumentsComeBack)
{
    auto c = newCounter();
    put(c.get(), "Value", Variant(5));
    Args a{Variant("9")};  // converted to the declared Long, then written back
    Variant r;
    // Identifier 2 is Swap: it returns the old value 5, writes 5 back into the argument and stores
    // 9.
    ASSERT_EQ(invoke(c.get(), 2, InvokeKind::Method, a, &r), S_OK);
    EXPECT_EQ(r.asLong(), 5);
    EXPECT_EQ(a[0], Variant(5));
    EXPECT_EQ(get(c.get(), "Value").asLong(), 9);
}

TEST(Dispatch, ErrorsKeepNumberSourceAndText)
{
    auto c = newCounter();
    Args none;
    const HRESULT r = invoke(c.get(), 3, InvokeKind::Method, none, nullptr);
    // Identifier 3 fails with a custom error number, leaving its source and text for
    // takeErrorInfo; calling it by name as "Fail" throws with the same number.
    EXPECT_EQ(r, OBJECT_ERROR_BASE + 9999);
    const ErrorInfo e = takeErrorInfo(r);
    EXPECT_EQ(e.source, "Counter");
    EXPECT_EQ(e.description, "It failed");
    try {
        call(c.get(), "Fail");
        FAIL() << "no exception";
    } catch (const AutomationError& err) {
        EXPECT_EQ(err.number(), OBJECT_ERROR_BASE + 9999);
        EXPECT_EQ(err.description(), "It failed");
    }
}

TEST(Dispatch, ConversionAndCountFailures)
{
    auto c = newCounter();
    EXPECT_EQ(putProperty(c.get(), 1, Variant("x")), VBE_TYPE_MISMATCH);
    // 3e10 is beyond the Long range, so it overflows and is not a type mismatch.
    EXPECT_EQ(putProperty(c.get(), 1, Variant(3e10)), VBE_OVERFLOW);
    Args tooMany{Variant(1), Variant(2)};
    EXPECT_EQ(invoke(c.get(), 2, InvokeKind::Method, tooMany, nullptr), DISP_E_BADPARAMCOUNT);
    Args none;
    EXPECT_EQ(invoke(c.get(), 2, InvokeKind::Method, none, nullptr), DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(invoke(c.get(), 77, InvokeKind::Method, none, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST(Dispatch, QueryInterfaceAnswersBasesAndIdentity)
{
    auto c = newCounter();
    auto counter = c.query<ICounter>();
    ASSERT_TRUE(counter);
    EXPECT_TRUE(sameObject(c, counter));
    EXPECT_TRUE(counter.query<IConnectionPoints>());
    EXPECT_FALSE(counter.query<IClassFactory>());
}
