#include "Workbook/Workbook.h"

#include "Base/EngineError.h"
#include "Platform/Files.h"
#include "Text/CSVWriter.h"
#include "Workbook/Archive.h"
#include "Workbook/Elements.h"
#include "Workbook/LegacyWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

namespace Workbook {

namespace {

EngineError notAWorkbook(const QString &fileName)
{
    //: A file that is no workbook this program reads; %1 is its file name.
    return EngineError(
        QCoreApplication::translate("Workbook", "%1 isn't an Excel workbook Tessary can read.")
            .arg(fileName));
}

// Up to count bytes from the start of the file; none when it can't be read.
QByteArray head(const QString &path, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(count);
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

// Bytes no real workbook's workbook, relationships or styles part reaches (these are read
// whole): past it, a small file could demand gigabytes.
constexpr qint64 largestWholePart = 64 << 20;

// A sheet's relationship id: the attribute "id" of the relationships namespace, whatever
// its prefix ("r:id" as a rule), else a plain "id".
std::optional<QString> relationshipId(const Elements::Element &sheet)
{
    if (const auto usual = sheet.attributes.constFind(QStringLiteral("r:id"));
        usual != sheet.attributes.constEnd())
        return *usual;
    std::optional<QString> plain;
    for (auto a = sheet.attributes.constBegin(); a != sheet.attributes.constEnd(); ++a) {
        if (a.key().endsWith(QLatin1StringView(":id")))
            return a.value();
        if (a.key() == u"id")
            plain = a.value();
    }
    return plain;
}

// The workbook's relationships: each id with the part it targets.
QHash<QString, QString> relationshipTargets(const Archive &archive)
{
    QHash<QString, QString> targets;
    const Elements relationships =
        Elements::parse(archive.read(QStringLiteral("xl/_rels/workbook.xml.rels"), largestWholePart)
                            .value_or(QByteArray()));
    for (const Elements::Element &element : relationships.elements) {
        if (element.name != u"Relationship")
            continue;
        const auto id = element.attributes.constFind(QStringLiteral("Id"));
        const auto target = element.attributes.constFind(QStringLiteral("Target"));
        if (id != element.attributes.constEnd() && target != element.attributes.constEnd())
            targets.insert(*id, *target);
    }
    return targets;
}

bool usesDate1904(const Elements &workbook)
{
    for (const Elements::Element &element : workbook.elements) {
        if (element.name == u"workbookPr") {
            const QString value =
                element.attributes.value(QStringLiteral("date1904"), QStringLiteral("0"));
            return value == u"1" || value == u"true";
        }
    }
    return false;
}

// The worksheet part a sheet element leads to through its relationship; none for a sheet of
// another kind or one that leads nowhere.
std::optional<QString> worksheetPart(const Elements::Element &sheet,
                                     const QHash<QString, QString> &targets)
{
    const std::optional<QString> id = relationshipId(sheet);
    if (!id)
        return std::nullopt;
    const auto target = targets.constFind(*id);
    if (target == targets.constEnd())
        return std::nullopt;
    const QString part =
        target->startsWith(u'/') ? target->mid(1) : QStringLiteral("xl/") + *target;
    if (!part.contains(QLatin1StringView("worksheets/")))
        return std::nullopt;
    return part;
}

// What every worksheet's cells are read with.
struct SheetReading {
    SharedTable shared;
    std::vector<DateKind> kinds;
    bool date1904 = false;
};

// The shared strings, the date styles and the date system of a package's workbook.
SheetReading readingOf(const Archive &archive, const Elements &workbook)
{
    SheetReading reading;
    reading.date1904 = usesDate1904(workbook);
    if (const auto strings = archive.open(QStringLiteral("xl/sharedStrings.xml")))
        sharedStrings(*strings, [&](const QString &text) {
            reading.shared.add(CSVWriter::escaped(QStringView(text)));
        });
    reading.kinds = dateKinds(Elements::parse(
        archive.read(QStringLiteral("xl/styles.xml"), largestWholePart).value_or(QByteArray())));
    return reading;
}

// One worksheet into a CSV file in folder; none when it holds no rows.
std::optional<Sheet> convertSheet(ByteSource &stream, const QString &name,
                                  const SheetReading &reading, const QString &folder)
{
    const QString csv = sheetFile(folder);
    qint64 lines = 0;
    try {
        CSVWriter writer(csv);
        lines = scan(stream, reading.shared, reading.kinds, reading.date1904, writer);
        writer.close();
    } catch (...) {
        QFile::remove(csv); // half a sheet is no use to anyone
        throw;
    }
    if (lines > 0)
        return Sheet{name, csv, lines};
    QFile::remove(csv);
    return std::nullopt;
}

QList<Sheet> package(const QString &path, const QString &folder)
{
    const QString fileName = QFileInfo(path).fileName();
    const Archive archive(path);
    const auto workbookPart = archive.read(QStringLiteral("xl/workbook.xml"), largestWholePart);
    if (!workbookPart)
        throw notAWorkbook(fileName);
    const Elements workbook = Elements::parse(*workbookPart);
    const QHash<QString, QString> targets = relationshipTargets(archive);
    const SheetReading reading = readingOf(archive, workbook);
    QList<Sheet> result;
    QSet<QString> converted; // a part named by several sheets is converted once
    int position = 0;
    for (const Elements::Element &element : workbook.elements) {
        if (element.name != u"sheet")
            continue;
        ++position;
        const QString name = element.attributes.value(
            QStringLiteral("name"), QStringLiteral("Sheet") + QString::number(position));
        const std::optional<QString> part = worksheetPart(element, targets);
        if (!part || converted.contains(*part))
            continue;
        const auto stream = archive.open(*part);
        if (!stream)
            continue;
        converted.insert(*part);
        if (const std::optional<Sheet> sheet = convertSheet(*stream, name, reading, folder))
            result.append(*sheet);
    }
    // A package whose workbook leads to no worksheet we could read is no workbook we read,
    // never an empty success.
    if (converted.isEmpty())
        throw notAWorkbook(fileName);
    return result;
}

} // namespace

QString sheetFile(const QString &folder)
{
    return folder + QStringLiteral("/sheet-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper() +
           QStringLiteral(".csv");
}

bool isExcel(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == u"xlsx" || extension == u"xlsm" || extension == u"xls";
}

QList<Sheet> convert(const QString &path, const QString &folder)
{
    const QByteArray first = head(path, 512);
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (first.startsWith(compound))
        return LegacyWorkbook::convert(path, folder);
    if (first.startsWith("PK"))
        return package(path, folder);
    if (QFileInfo(path).suffix().toLower() == u"xls") {
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8(first);
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && isSpace(text[start]))
            ++start;
        while (end > start && isSpace(text[end - 1]))
            --end;
        text = text.mid(start, end - start).toLower();
        if (text.startsWith(u'<') || text.startsWith(QStringLiteral("\uFEFF<")))
            //: A web page saved under an .xls name; %1 is its file name.
            throw EngineError(QCoreApplication::translate(
                                  "Workbook",
                                  "%1 is a web page saved with an Excel name, not a workbook. Open "
                                  "it in Excel or Numbers and save it as .xlsx or CSV.")
                                  .arg(QFileInfo(path).fileName()));
        if (!first.isEmpty() && !first.contains('\0')) {
            const QString csv = sheetFile(folder);
            // Text saved under an .xls name: its bytes are the sheet.
            try {
                Platform::copyPrivately(path, csv);
            } catch (...) {
                QFile::remove(csv);
                throw;
            }
            return {Sheet{QStringLiteral("Sheet1"), csv, 1}};
        }
    }
    return package(path, folder);
}

} // namespace Workbook
