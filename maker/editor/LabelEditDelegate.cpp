#include "maker/editor/LabelEditDelegate.h"

#include <QLineEdit>

namespace zm::maker {

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !commit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The label still shows its old text here: the view writes nothing before this answer.
    if (const auto shown = commit(index.data(Qt::DisplayRole).toString(), line->text())) model->setData(index, *shown, Qt::DisplayRole);
}

}  // namespace zm::maker
