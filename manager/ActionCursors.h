#pragma once
// The pointer shapes of the action kinds: ten 32 x 32 cursors drawn here, slot k (0 to 8)
// for action kind k and slot 9 the plain arrow, each with its hot spot. Slot 10 and anything
// outside 0 to 9 hold no cursor.

#include <QCursor>
#include <QPoint>

#include <array>
#include <optional>

namespace zm::manager {

class ActionCursors {
public:
    static constexpr int kSlots = 11;
    ActionCursors();  // draws them once

    // The cursor of a slot; nothing for slot 10 and outside the table.
    std::optional<QCursor> cursor(int slot) const;
    static QPoint hotSpot(int slot);

private:
    std::array<std::optional<QCursor>, kSlots> cursors_;
};

}  // namespace zm::manager
