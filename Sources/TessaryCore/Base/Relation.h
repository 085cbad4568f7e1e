#pragma once

#include "Base/ColumnInfo.h"

#include <QList>

// One database table as the application knows it: a snapshot, replaced after every change.
struct Relation {
    QString name;
    QList<ColumnInfo> columns; // without the hidden row key of view tables
    qint64 rowCount = 0;

    friend bool operator==(const Relation &, const Relation &) = default;
};

inline size_t qHash(const Relation &relation, size_t seed = 0)
{
    return qHashMulti(seed, relation.name, relation.columns, relation.rowCount);
}
