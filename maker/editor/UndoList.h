#pragma once
// The editing window's undo list. Commands announce their changes; it keeps no records, so
// announcing only discards what could be redone and there is never anything to undo or redo.

#include <QString>

#include <cstdint>

namespace zm::maker {

class UndoList {
public:
    enum Operation : std::int32_t { Delete = 202, Relink = 203, Move = 204, Rename = 301, ChangePosition = 1001, Steps = 1002 };

    bool CanRedo() const { return false; }
    bool CanUndo() const { return index_ >= 1; }
    void Clear() { index_ = 0; }
    void ClearRedo() {}
    std::int16_t NewOptr(std::int32_t /*optr*/, std::int32_t /*relation*/)
    {
        ClearRedo();
        return 0;
    }
    static QString GetOptrStr(std::int32_t optr);
    void ReDo() {}
    void UnDo() {}
    std::int32_t count() const { return 0; }

private:
    std::int32_t index_ = 0;  // 32-bit: the list never wraps
};

}  // namespace zm::maker
