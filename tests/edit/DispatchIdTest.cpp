// The late-bound members of both classes keep their names and identifiers in interface order.

#include "interfaces/ZelEdit.h"
#include "platform/automation/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zm::zeledit;

namespace {

// Each name, upper-cased, must resolve with S_OK to its list position plus one, so lookup ignores
// case and ids count from 1 in interface order.
void expectIdsInOrder(IDispatch* obj, const std::vector<const char*>& names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        DispId id = -1;
        EXPECT_EQ(obj->GetIDsOfNames(QString::fromLatin1(names[i]).toUpper(), &id), S_OK) << names[i];
        EXPECT_EQ(id, DispId(i + 1)) << names[i];
    }
}

}  // namespace

TEST(ZelEditDispatch, OutlineMembersInInterfaceOrder)
{
    // Created by prog id through ClassRegistry, the way a client gets it.
    const auto spot = ClassRegistry::create<I_cHotSpot>(ProgId_cHotSpot);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->GetTypeName(), "cHotSpot");
    // Inserting or moving any name shifts every later id and fails the test.
    expectIdsInOrder(spot.get(), {"Pic", "frame", "Attr", "x1", "y1", "x2", "y2", "Offset", "ObjName", "Visible",
                                  "LinkedToObject", "Tag", "PotentialObjName", "Shape", "Params", "OnHandle", "BeginMove",
                                  "Moveto", "Resize", "Selected", "Clone", "value", "Hide", "Show", "Mark", "HitTest",
                                  "ClassDebugID"});
}

TEST(ZelEditDispatch, EditorMembersInInterfaceOrder)
{
    const auto editor = ClassRegistry::create<I_cZelEdit>(ProgId_cZelEdit);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetTypeName(), "cZelEdit");
    expectIdsInOrder(editor.get(),
                     {"HFDOT", "HotSpots", "SelectedItemMarked", "Pic", "hWndMovie", "EditEnabled", "RestorePicture",
                      "SavePicture", "SelectedItem", "CurShape", "NewHotSpot", "Cls", "Clear", "DeleteItemByName",
                      "DeleteItemByPotentialObjName", "DeleteSelectedHotspot", "GetHotspot", "GetHotspotIndex",
                      "HitTest_Running", "DeleteItemByIndex", "Draw", "HitTest", "MouseMoveHook", "MarkSelectedItem",
                      "MouseDownHook", "MouseUpHook", "Refresh", "RemoveUnlinkedHotspots", "SelectedHotspot",
                      "SelectObjectByName", "SetWindow", "Reset", "ClassDebugID"});
    // The editor answers for IConnectionPoints, but Advise with this id and a null sink must give
    // E_NOINTERFACE.
    ComPtr<IConnectionPoints> points = editor.query<IConnectionPoints>();
    ASSERT_TRUE(points);
    std::uint32_t cookie = 0;
    EXPECT_EQ(points->Advise(Guid::parse("00000000-0000-0000-0000-000000000001"), nullptr, &cookie), E_NOINTERFACE);
}
