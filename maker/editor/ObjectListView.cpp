#include "maker/editor/ObjectListView.h"

#include "maker/editor/LabelEditDelegate.h"
#include "platform/system/Pump.h"

namespace zm::maker {

ObjectListView::ObjectListView(QWidget* parent) : QTreeWidget(parent)
{
    auto* labels = new LabelEditDelegate(this);
    labels->commit = [this](const QString& before, const QString& typed) -> std::optional<QString> {
        if (afterLabelEdit && afterLabelEdit(before, typed)) return typed.trimmed();
        return std::nullopt;
    };
    setItemDelegate(labels);
    setLabelEditAutomatic(false);
}

void ObjectListView::setLabelEditAutomatic(bool on)
{
    setEditTriggers(on ? EditKeyPressed | SelectedClicked : EditKeyPressed);
}

bool ObjectListView::labelEditAutomatic() const
{
    return editTriggers().testFlag(SelectedClicked);
}

void ObjectListView::StartLabelEdit()
{
    setLabelEditAutomatic(false);
    setFocus();
    Pump::run();
    const auto rows = selectedItems();
    if (!rows.isEmpty()) editItem(rows.front(), 0);
    setLabelEditAutomatic(true);
}

bool ObjectListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The label is the name: a click elsewhere in the row is no click on the label.
    if (trigger == SelectedClicked && index.column() != 0) return false;
    return QTreeWidget::edit(index.siblingAtColumn(0), trigger, event);
}

void ObjectListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refused name's message box took the focus from the editor; the list takes it back, so
    // the author can press F2 again at once.
    const bool editorHadFocus = window()->focusWidget() == editor;
    QTreeWidget::closeEditor(editor, hint);
    if (editorHadFocus) setFocus();
}

}  // namespace zm::maker
