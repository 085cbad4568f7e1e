#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The elements of one small XML document (a workbook's workbook, relationships or styles
// part) in document order, with names and attributes as written, prefixes included.
struct Elements {
    struct Element {
        QString name;
        QStringList path; // the enclosing elements' names, outermost first
        QHash<QString, QString> attributes;
    };

    // Never fails: a malformed document gives the elements read up to the fault.
    static Elements parse(QByteArrayView bytes);

    QList<Element> elements;
};
