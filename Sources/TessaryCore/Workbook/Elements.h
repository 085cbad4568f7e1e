#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The elements of one small XML document (a workbook's workbook, relationships or styles
// part) in document order. Element names are local names (a prefix such as "x:" is dropped,
// since some writers put the parts' namespace on one); attribute names stay as written,
// prefixes included.
struct Elements {
    struct Element {
        QString name;
        // The local name of the element that encloses it, empty at the top. Only the parent:
        // a copy of the whole path in every element would cost the square of the depth.
        QString parent;
        QHash<QString, QString> attributes;
    };

    // Never fails: a malformed document gives the elements read up to the fault.
    static Elements parse(QByteArrayView bytes);

    // A name without its prefix.
    static QString localName(const QString &name);

    QList<Element> elements;
};
