#pragma once
// A list's label edit ends here: the typed text goes to `commit`, which answers what the label
// shows from then on, or nothing when the edit is refused and the label keeps its text.

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace zm::maker {

class LabelEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Commit = std::function<std::optional<QString>(const QString& before, const QString& typed)>;
    explicit LabelEditDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    Commit commit;

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace zm::maker
