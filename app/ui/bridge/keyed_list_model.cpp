#include "ui/bridge/keyed_list_model.h"

#include <QSet>

namespace orvane::ui {

KeyedListModel::KeyedListModel(QHash<int, QByteArray> roleNames, int keyRole, QObject *parent)
    : QAbstractListModel(parent), m_roleNames(std::move(roleNames)), m_keyRole(keyRole)
{}

int KeyedListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows[index.row()].value(role);
}

QVariantMap KeyedListModel::get(int row) const
{
    QVariantMap map;
    if (row < 0 || row >= m_rows.size())
        return map;
    for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it)
        map.insert(QString::fromUtf8(it.value()), m_rows[row].value(it.key()));
    return map;
}

int KeyedListModel::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (keyOf(m_rows[i]) == key)
            return int(i);
    return -1;
}

void KeyedListModel::sync(const QList<Row> &rows)
{
    const int countBefore = count();

    QSet<QString> wanted;
    for (const Row &row : rows)
        wanted.insert(keyOf(row));
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (!wanted.contains(keyOf(m_rows[i]))) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }

    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString key = keyOf(rows[i]);
        if (i < m_rows.size() && keyOf(m_rows[i]) == key) {
            updateRow(int(i), rows[i]);
            continue;
        }
        qsizetype found = -1;
        for (qsizetype j = i + 1; j < m_rows.size(); ++j) {
            if (keyOf(m_rows[j]) == key) {
                found = j;
                break;
            }
        }
        if (found >= 0) {
            beginMoveRows({}, int(found), int(found), {}, int(i));
            m_rows.move(found, i);
            endMoveRows();
            updateRow(int(i), rows[i]);
        } else {
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, rows[i]);
            endInsertRows();
        }
    }

    // Left over only when the new list repeats a key.
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size() - 1));
        m_rows.resize(rows.size());
        endRemoveRows();
    }

    if (count() != countBefore)
        Q_EMIT countChanged();
}

void KeyedListModel::updateRow(int index, const Row &row)
{
    QList<int> changed;
    for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it)
        if (m_rows[index].value(it.key()) != row.value(it.key()))
            changed.append(it.key());
    if (changed.isEmpty())
        return;
    m_rows[index] = row;
    const QModelIndex at = this->index(index);
    Q_EMIT dataChanged(at, at, changed);
}

} // namespace orvane::ui
