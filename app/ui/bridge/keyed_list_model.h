#pragma once
// A list model whose rows are identified by a key (a deck id, a device id, a slot
// number). sync() turns the current rows into the new ones with the smallest set
// of row signals: rows whose key vanished are removed, new keys are inserted,
// reordered keys are moved, and a row whose values changed gets dataChanged for
// the changed roles only. Delegates of unchanged rows are never recreated, so
// their animations, hover and press states survive store changes.
#include <QAbstractListModel>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    // Known to QML tooling as the base of the list models, so `count` and get() resolve.
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Row = QHash<int, QVariant>; // role → value

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

    int count() const { return int(m_rows.size()); }
    // The row as a map of role names to values (empty outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;
    // The row holding the key, or -1.
    Q_INVOKABLE int indexOf(const QString &key) const;

Q_SIGNALS:
    void countChanged();

protected:
    KeyedListModel(QHash<int, QByteArray> roleNames, int keyRole, QObject *parent);
    void sync(const QList<Row> &rows);

private:
    QString keyOf(const Row &row) const { return row.value(m_keyRole).toString(); }
    void updateRow(int index, const Row &row);

    QHash<int, QByteArray> m_roleNames;
    int m_keyRole;
    QList<Row> m_rows;
};

} // namespace orvane::ui
