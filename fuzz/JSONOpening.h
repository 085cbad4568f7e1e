#pragma once

#include "Base/EngineError.h"
#include "JSON/JSONScan.h"

#include <QString>
#include <QStringList>

// Everything opening a JSON buffer tells, written out: the end of the first value, the run or
// the top value's children, where the records are and their ranges, the top value's shape, or
// the failure sentence where one of them fails. Walked alone or shared, it must read the same.
namespace Fuzz {

inline QString joined(const QList<qsizetype> &positions)
{
    QStringList parts;
    for (const qsizetype at : positions)
        parts.append(QString::number(at));
    return parts.join(u',');
}

inline QString opened(QByteArrayView bytes, const JSONScan::Sharing &sharing)
{
    JSONScan scan(bytes);
    scan.share(sharing);
    QString out;
    try {
        JSONScan::Opening opening;
        const auto list = scan.table(false, &opening);
        out += QStringLiteral("end %1").arg(opening.firstEnd);
        if (opening.run) {
            bool objects = false;
            const QList<qsizetype> starts = scan.run(scan.start(), opening.firstEnd, &objects);
            out += QStringLiteral(" run %1%2").arg(joined(starts), objects ? " objects" : "");
        }
        if (opening.top) {
            QList<qsizetype> keys;
            for (const JSONScan::Range &key : std::as_const(opening.top->keys))
                keys << key.start << key.end;
            out += QStringLiteral(" top %1 keys %2").arg(joined(opening.top->starts), joined(keys));
        }
        if (list) {
            out += QStringLiteral(" records %1 %2 %3 at %4")
                       .arg(list->start)
                       .arg(list->end)
                       .arg(list->depth)
                       .arg(joined(list->path));
        }
        const JSONScan::Shape shape = scan.shape(scan.start(), 0);
        out += QStringLiteral(" shape %1 %2%3%4")
                   .arg(shape.end)
                   .arg(int(shape.isObject))
                   .arg(int(shape.isRecords))
                   .arg(int(shape.holdsRecords));
    } catch (const EngineError &error) {
        out += QStringLiteral(" fails: ") + error.message;
    }
    try {
        if (const auto list = scan.table()) {
            QList<qsizetype> ranges;
            for (const JSONScan::Range &item : std::as_const(list->items))
                ranges << item.start << item.end;
            out += QStringLiteral(" items %1").arg(joined(ranges));
        }
    } catch (const EngineError &error) {
        out += QStringLiteral(" table fails: ") + error.message;
    }
    return out;
}

} // namespace Fuzz
