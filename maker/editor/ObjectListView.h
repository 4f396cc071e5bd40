#pragma once
// The editing window's object list. Every label edit, however it starts (F2, a click on the
// selected row's label, the Rename and New commands), edits the name column and ends in
// `afterLabelEdit`, which renames the object or refuses the name.

#include <QTreeWidget>

#include <functional>

namespace zm::maker {

class ObjectListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ObjectListView(QWidget* parent = nullptr);

    // Carries out the edit of the row that was named `oldName`; true when the row shows the typed
    // name, trimmed, from then on.
    std::function<bool(const QString& oldName, const QString& typed)> afterLabelEdit;

    // Automatic: a click on the label of the already selected row starts an edit too; F2 always does.
    void setLabelEditAutomatic(bool on);
    bool labelEditAutomatic() const;
    // Opens the selected row's label for editing: manual mode, the focus, pending events, the
    // edit, then automatic mode.
    void StartLabelEdit();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

}  // namespace zm::maker
