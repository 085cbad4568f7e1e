#include "Model/App/NewTableDraft.h"

#include "Base/TextRules.h"
#include "JSON/JSONValue.h"

#include <QCoreApplication>
#include <QSet>

QString NewTableDraft::title(Kind kind)
{
    switch (kind) {
    case Kind::text:
        //: What a JSON column holds
        return QCoreApplication::translate("NewTableDraft", "Text");
    case Kind::number:
        //: What a JSON column holds
        return QCoreApplication::translate("NewTableDraft", "Number");
    case Kind::boolean:
        //: What a JSON column holds
        return QCoreApplication::translate("NewTableDraft", "True or False");
    case Kind::date:
        //: What a JSON column holds
        return QCoreApplication::translate("NewTableDraft", "Date");
    }
    return {};
}

QString NewTableDraft::fileExtension(Format format)
{
    switch (format) {
    case Format::csv: return QStringLiteral("csv");
    case Format::tsv: return QStringLiteral("tsv");
    case Format::json: return QStringLiteral("json");
    }
    return {};
}

QString NewTableDraft::type(Kind kind)
{
    switch (kind) {
    case Kind::text: return QStringLiteral("VARCHAR");
    case Kind::number: return QStringLiteral("DOUBLE");
    case Kind::boolean: return QStringLiteral("BOOLEAN");
    case Kind::date: return QStringLiteral("DATE");
    }
    return {};
}

QStringList NewTableDraft::names() const
{
    QStringList names;
    QSet<QString> seen;
    for (qsizetype at = 0; at < columns.size(); ++at) {
        // Trimmed as the engine trims a column name, so the table keeps the name given here.
        QString name = TextRules::trimmed(columns.at(at).name).toString();
        if (name.isEmpty())
            name = QStringLiteral("column_%1").arg(at + 1);
        QString unique = name;
        for (int number = 2; seen.contains(unique.toLower()); ++number)
            unique = name + u'_' + QString::number(number);
        seen.insert(unique.toLower());
        names.append(unique);
    }
    return names;
}

namespace {

// A line break in a header name would end the header line for the reader: CR LF and a lone CR
// become one space; a lone LF stays, as the quotes keep it inside the field.
QString csvField(QString name)
{
    name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    name.replace(u'\r', u' ');
    if (!name.contains(u',') && !name.contains(u'"') && !name.contains(u'\n'))
        return name.replace(u'\t', u' ');
    name.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

// A TSV name is never quoted, so a line break or TAB in it becomes one space.
QString tsvField(QString name)
{
    name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar unit : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        name.replace(unit, u' ');
    return name;
}

} // namespace

QString NewTableDraft::emptyFile() const
{
    const QStringList final = names();
    QString text;
    if (format == Format::json) {
        QStringList pairs;
        for (const QString &name : final)
            pairs.append(JSONValue::quoted(name) + QStringLiteral(": null"));
        const QString object = u'{' + pairs.join(QStringLiteral(", ")) + u'}';
        QStringList lines;
        for (int row = 0; row < std::max(rows, 1); ++row)
            lines.append(QStringLiteral("  ") + object);
        return QStringLiteral("[\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n");
    }
    const QChar separator = format == Format::csv ? u',' : u'\t';
    QStringList header;
    for (const QString &name : final)
        header.append(format == Format::csv ? csvField(name) : tsvField(name));
    text = header.join(separator) + u'\n';
    const QString line = QString(std::max<qsizetype>(final.size() - 1, 0), separator) + u'\n';
    for (int row = 0; row < rows; ++row)
        text += line;
    return text;
}
