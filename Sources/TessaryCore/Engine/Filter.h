#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One filter condition of a sheet's filter bar.
struct Filter {
    enum class Operation {
        contains,
        notContains,
        equals,
        notEquals,
        startsWith,
        endsWith,
        greater,
        less,
        matches,
        notMatches,
        isEmpty,
        isNotEmpty,
    };

    static const QList<Operation> &allCases();
    // The stable text of an operation ("contains", "is not", ...), also its id.
    static QString rawValue(Operation operation);
    static std::optional<Operation> operationFor(const QString &rawValue);
    static QString title(Operation operation);
    static bool takesValue(Operation operation);
    static bool takesPattern(Operation operation);

    Filter() = default;
    Filter(QString column, Operation operation, QString value)
        : id(QUuid::createUuid())
        , column(std::move(column))
        , operation(operation)
        , value(std::move(value))
    {
    }

    QUuid id;
    QString column;
    Operation operation = Operation::contains;
    QString value;

    // True when the operation takes no value or the value is not empty.
    bool isComplete() const;
    // The SQL condition this filter stands for.
    QString sql() const;

    friend bool operator==(const Filter &, const Filter &) = default;
};

inline size_t qHash(const Filter &filter, size_t seed = 0)
{
    return qHashMulti(seed, filter.id, filter.column, int(filter.operation), filter.value);
}

// One sort key.
struct Sort {
    QString column;
    bool ascending = true;

    friend bool operator==(const Sort &, const Sort &) = default;
};

inline size_t qHash(const Sort &sort, size_t seed = 0)
{
    return qHashMulti(seed, sort.column, sort.ascending);
}
