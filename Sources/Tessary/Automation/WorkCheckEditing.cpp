#include "Automation/WorkCheck.h"

#include "Automation/Results.h"
#include "Base/EngineError.h"
#include "Engine/Engine.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/FileWatch.h"
#include "Model/Sheet/Sheet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace WorkCheck {

namespace {

constexpr quint16 downKey = 125;
constexpr quint16 rightKey = 124;
constexpr quint16 escapeKey = 53;
constexpr quint16 xKey = 7;
constexpr quint16 returnKey = 36;

// The beginnings of two names in the check's own table, for the filter steps.
const QString namePattern = QStringLiteral("^(ada|gra)");
const QString brokenPattern = QStringLiteral("(ada");

const QString outsideRow = QStringLiteral("99,Outside,Elsewhere,1 Jan 2027,5\n");
const QString laterRow = QStringLiteral("100,Again,Elsewhere,2 Jan 2027,6\n");

// A text as a debugger prints it: quoted, with quotes, backslashes and control characters
// escaped.
QString debug(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    return out + u'"';
}

QString dates(const std::optional<Engine::DateReading> &reading)
{
    if (!reading)
        return QStringLiteral("none");
    QStringList patterns;
    for (const DateStyle &style : reading->styles)
        patterns.append(u'"' + style.pattern + u'"');
    return u'[' + patterns.join(QLatin1StringView(", ")) + QStringLiteral("] ") +
           QString::number(reading->dates) + QStringLiteral(" dates, ") +
           QString::number(reading->others) + QStringLiteral(" others");
}

std::optional<int> column(const Sheet &sheet, const QString &name)
{
    const QList<ColumnInfo> columns = sheet.base().columns;
    for (int at = 0; at < columns.size(); ++at)
        if (columns.at(at).name == name)
            return at;
    return std::nullopt;
}

// The file's whole text, when it reads as UTF-8.
std::optional<QString> utf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Another program adding a line at the end of the file; a failure writes nothing.
void append(const QString &path, const QString &line)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8());
}

// The pause that lets the file watch see another program's change, and then, eight seconds at
// most, until the sheet has taken it in: read again, or the changed-on-disk question raised.
QCoro::Task<void> watched(QPointer<Sheet> sheet)
{
    co_await rest(1.4);
    QElapsedTimer waited;
    waited.start();
    while (sheet && sheet->url() && waited.elapsed() < 8000) {
        if (sheet->changedOnDisk() || (!sheet->reloading() && !sheet->restructuring() &&
                                       sheet->modified() == FileWatch::date(*sheet->url())))
            co_return;
        co_await rest(0.05);
    }
}

// The copy of the table that "renderWorkAs" asks for, opened; the table itself when it asks
// for none. None when the copy couldn't be opened, which the log then says.
QCoro::Task<QPointer<Sheet>> subject(QPointer<Sheet> sheet)
{
    const QString key = QStringLiteral("renderWorkAs");
    const Settings &settings = Settings::shared();
    if (!sheet || !sheet->url() || !settings.contains(key))
        co_return sheet;
    const QString wanted = settings.text(key);
    std::optional<Engine::ExportFormat> format;
    for (Engine::ExportFormat each : Engine::exportFormats)
        if (Engine::fileExtension(each) == wanted) {
            format = each;
            break;
        }
    if (!format)
        co_return sheet;
    const QFileInfo file(*sheet->url());
    const QString target = file.dir().filePath(file.completeBaseName() + u'.' + wanted);
    QFile::remove(target);
    AppModel &model = AppModel::shared();
    if (Engine *engine = model.engine()) {
        try {
            auto exporting = engine->exported(sheet->base().name, target, *format, std::nullopt);
            co_await std::move(exporting);
        } catch (const EngineError &) {
            // The open below tells.
        }
    }
    auto opening = model.openFile(target, true, true);
    QPointer<Sheet> opened = co_await std::move(opening);
    if (!opened) {
        setLines({QStringLiteral("couldn't open ") + target});
        co_return QPointer<Sheet>();
    }
    co_await rest(1.0);
    co_return opened;
}

// The split of the names at their first space into "name 1" and "name 2".
QList<Engine::NewColumn> halves(const QString &name)
{
    const QString space = QStringLiteral(" ");
    return {{QStringLiteral("name 1"), Engine::part(0, 2, name, space)},
            {QStringLiteral("name 2"), Engine::part(1, 2, name, space)}};
}

// The two halves joined again, the second first.
QList<Engine::NewColumn> backwards(const QString &name)
{
    const QStringList parts{QStringLiteral("name 2"), QStringLiteral("name 1")};
    return {{name, Engine::joined(parts, QStringLiteral(", "))}};
}

// The dates read with the style found and written as "31 Dec 2026".
QList<Engine::NewColumn> redated(const ColumnInfo &column, const std::optional<DateStyle> &from)
{
    const DateStyle written{QStringLiteral("%-d %b %Y")};
    return {{column.name, Engine::dated(column, from, written, false)}};
}

QCoro::Task<void> paste(QPointer<Sheet> sheet, QString text)
{
    if (!sheet)
        co_return;
    auto pasting = sheet->paste(text);
    co_await std::move(pasting);
}

QCoro::Task<void> make(QPointer<Sheet> sheet, QList<Engine::NewColumn> columns, int at,
                       QList<int> dropping, QString name)
{
    if (!sheet)
        co_return;
    auto making = sheet->make(columns, at, dropping, name);
    co_await std::move(making);
}

// Takes the last step back and does it again, noting the table after each; false when the
// table is gone.
QCoro::Task<bool> undoRedo(QPointer<Sheet> sheet)
{
    if (!sheet)
        co_return false;
    sheet->undo();
    co_await note(QStringLiteral("undone"), sheet);
    if (!sheet)
        co_return false;
    sheet->redo();
    co_await note(QStringLiteral("redone"), sheet);
    co_return bool(sheet);
}

// Selecting by mouse and keys, and copying the selection; false when the table is gone.
QCoro::Task<bool> selecting(QPointer<Sheet> sheet)
{
    click(2, 1);
    tell(QStringLiteral("click on row 1 column 2: ") + block(*sheet));
    drag({2, 1}, {3, 3});
    tell(QStringLiteral("drag to row 3 column 3: ") + block(*sheet));
    click(1, 4, Qt::ShiftModifier);
    tell(QStringLiteral("shift-click on row 4 column 1: ") + block(*sheet));
    click(1, 0);
    key(downKey, QString(QChar(0xF701)));
    key(rightKey, QString(QChar(0xF703)), Qt::ShiftModifier);
    tell(QStringLiteral("click, down, shift-right: ") + block(*sheet));

    const std::optional<Sheet::Cells> chosen = sheet->cells();
    auto copying = sheet->plainText(sheet->selection(),
                                    chosen ? std::optional(chosen->columns) : std::nullopt);
    const std::optional<QString> copied = co_await std::move(copying);
    if (!sheet)
        co_return false;
    tell(QStringLiteral("copied: ") + debug(copied.value_or(QStringLiteral("nil"))));
    co_return true;
}

// A row's number, Escape, and typing that starts an edit, then its undo; false when the table
// is gone.
QCoro::Task<bool> typing(QPointer<Sheet> sheet)
{
    click(0, 2);
    tell(QStringLiteral("click on a row's number: ") + block(*sheet));
    click(1, 0);
    key(escapeKey, QString(QChar(0x1B)));
    tell(QStringLiteral("escape: ") + block(*sheet));
    click(2, 0);
    key(xKey, QStringLiteral("x"));
    co_await rest(0.1);
    if (!sheet)
        co_return false;
    tell(QStringLiteral("typing starts an edit: ") + Results::word(sheet->typing()));
    key(returnKey, QString(QChar(0x0D)));
    co_await note(QStringLiteral("typed x on row 0 column 2"), sheet);
    if (!sheet)
        co_return false;
    sheet->undo();
    co_await note(QStringLiteral("undone"), sheet);
    co_return true;
}

// A block pasted, one value over three cells, four cells cleared, each undone; false when the
// table is gone.
QCoro::Task<bool> pastingAndClearing(QPointer<Sheet> sheet)
{
    click(1, 0);
    co_await paste(sheet, QStringLiteral("A1\tB1\nA2\tB2"));
    co_await note(QStringLiteral("pasted two by two at row 0 column 1"), sheet);
    if (!co_await undoRedo(sheet))
        co_return false;
    sheet->undo();
    co_await rest(0.35);

    drag({1, 0}, {1, 2});
    co_await paste(sheet, QStringLiteral("same"));
    co_await note(QStringLiteral("one value over three cells"), sheet);
    drag({1, 0}, {2, 1});
    if (!sheet)
        co_return false;
    auto clearing = sheet->clearCells();
    co_await std::move(clearing);
    co_await note(QStringLiteral("four cells cleared"), sheet);
    if (!sheet)
        co_return false;
    sheet->undo();
    sheet->undo();
    co_await note(QStringLiteral("both undone"), sheet);
    co_return bool(sheet);
}

// Pasting past the last row, which adds rows, and past the last column, which is refused.
QCoro::Task<void> pastingPastTheEdges(QPointer<Sheet> sheet)
{
    click(1, int(sheet->shown().rowCount - 1));
    co_await paste(sheet, QStringLiteral("end 1\nend 2\nend 3"));
    co_await note(QStringLiteral("pasted past the end"), sheet);
    if (!co_await undoRedo(sheet))
        co_return;

    click(int(sheet->base().columns.size()), 0);
    auto pasting = sheet->paste(QStringLiteral("a\tb"));
    const std::optional<Sheet::Cells> wide = co_await std::move(pasting);
    if (!sheet)
        co_return;
    tell(QStringLiteral("too wide: ") +
         (wide ? QStringLiteral("pasted") : QStringLiteral("refused")) + QStringLiteral(", ") +
         (sheet->error() ? Results::oneLine(*sheet->error()) : QStringLiteral("no error")));
    sheet->setError(std::nullopt);
}

// Selecting by mouse and keys, copying, typing, undo and redo, pasting and clearing.
QCoro::Task<void> cells(QPointer<Sheet> sheet)
{
    auto selected = selecting(sheet);
    if (!co_await std::move(selected))
        co_return;
    auto typed = typing(sheet);
    if (!co_await std::move(typed))
        co_return;
    auto pasted = pastingAndClearing(sheet);
    if (!co_await std::move(pasted))
        co_return;
    co_await pastingPastTheEdges(sheet);
}

// Sorting by two columns and pasting into the sorted table; false when the table is gone.
QCoro::Task<bool> sorting(QPointer<Sheet> sheet)
{
    click(1, 0);
    sheet->setSorts({Sort{QStringLiteral("city"), true}});
    co_await rest(0.35);
    if (!sheet)
        co_return false;
    sheet->sortAlso(QStringLiteral("id"));
    sheet->sortAlso(QStringLiteral("id"));
    co_await note(QStringLiteral("sorted by city, then id descending"), sheet);
    click(3, 0);
    co_await paste(sheet, QStringLiteral("Zurich"));
    co_await note(QStringLiteral("pasted Zurich in the first sorted row"), sheet);
    if (!sheet)
        co_return false;
    sheet->undo();
    co_await rest(0.35);
    co_return bool(sheet);
}

// A filter by a pattern, a broken pattern, and the filters cleared; false when the table is
// gone.
QCoro::Task<bool> filtering(QPointer<Sheet> sheet)
{
    const QString name = QStringLiteral("name");
    sheet->setSorts({});
    sheet->setFilters({Filter(name, Filter::Operation::matches, namePattern)});
    sheet->refresh();
    co_await note(QStringLiteral("name matches ") + namePattern, sheet);
    if (!sheet)
        co_return false;
    sheet->setFilters({Filter(name, Filter::Operation::matches, brokenPattern)});
    sheet->refresh();
    co_await note(QStringLiteral("a broken regex"), sheet);
    if (!sheet)
        co_return false;
    // What the filter line's Clear All does.
    sheet->setFilters({});
    sheet->ensureFilterRow();
    sheet->setFiltersOpen(true);
    sheet->forgetPicked(false);
    sheet->refresh();
    co_await rest(0.35);
    co_return bool(sheet);
}

// The repeats by name counted, removed and put back.
QCoro::Task<void> removingRepeats(QPointer<Sheet> sheet)
{
    const QString name = QStringLiteral("name");
    auto counting = sheet->repeats({name}, true);
    const std::optional<qint64> repeats = co_await std::move(counting);
    if (!sheet)
        co_return;
    tell(QStringLiteral("repeats by name: ") + QString::number(repeats.value_or(-1)));
    auto removing = sheet->removeRepeats({name}, true);
    co_await std::move(removing);
    co_await note(QStringLiteral("duplicates by name removed"), sheet);
    if (!sheet)
        co_return;
    sheet->undo();
    co_await note(QStringLiteral("undone"), sheet);
}

// Sorting, pasting into a sorted table, filtering, duplicates.
QCoro::Task<void> views(QPointer<Sheet> sheet)
{
    auto sorted = sorting(sheet);
    if (!co_await std::move(sorted))
        co_return;
    auto filtered = filtering(sheet);
    if (!co_await std::move(filtered))
        co_return;
    co_await removingRepeats(sheet);
}

// The column trimmed and capitalized, and its separator found; false when the table is gone.
QCoro::Task<bool> tidying(QPointer<Sheet> sheet, int i)
{
    auto trimming = sheet->tidy(TextChange::trim, i);
    co_await std::move(trimming);
    if (!sheet)
        co_return false;
    auto capitalizing = sheet->tidy(TextChange::capitalize, i);
    co_await std::move(capitalizing);
    co_await note(QStringLiteral("name trimmed and capitalized"), sheet);
    if (!sheet)
        co_return false;
    auto finding = sheet->separator(i);
    const std::optional<Engine::Separator> separator = co_await std::move(finding);
    if (!sheet)
        co_return false;
    if (separator)
        tell(QStringLiteral("separator ") + debug(separator->mark) + QStringLiteral(", ") +
             QString::number(separator->parts) + QStringLiteral(" parts"));
    co_return true;
}

// The column split in two and its halves joined again; false when the table is gone.
QCoro::Task<bool> splittingAndJoining(QPointer<Sheet> sheet, QString name, int i)
{
    const QList<int> original{i};
    co_await make(sheet, halves(name), i + 1, original, QStringLiteral("Split Column"));
    co_await note(QStringLiteral("name split in two, the original gone"), sheet);
    if (!co_await undoRedo(sheet))
        co_return false;

    QList<int> parts;
    const QList<ColumnInfo> columns = sheet->base().columns;
    for (int at = 0; at < columns.size(); ++at)
        if (columns.at(at).name.startsWith(QStringLiteral("name ")))
            parts.append(at);
    // Without the split's columns there is nothing to join.
    if (!parts.isEmpty()) {
        co_await make(sheet, backwards(name), parts.first(), parts, QStringLiteral("Join Columns"));
        co_await note(QStringLiteral("joined again, the other way round"), sheet);
    }
    co_return bool(sheet);
}

// The dates of the "joined" column read and written in another style, where the file's kind
// keeps a text column.
QCoro::Task<void> redating(QPointer<Sheet> sheet)
{
    const std::optional<Sheet::Saving> saving = sheet->savingKind();
    const std::optional<int> joined = column(*sheet, QStringLiteral("joined"));
    if ((saving != Sheet::Saving::delimited && saving != Sheet::Saving::json) || !joined)
        co_return;
    const int j = *joined;
    auto reading = sheet->dates(j);
    const std::optional<Engine::DateReading> read = co_await std::move(reading);
    if (!sheet)
        co_return;
    tell(QStringLiteral("dates: ") + dates(read));
    const std::optional<DateStyle> from =
        read && !read->styles.isEmpty() ? std::optional(read->styles.first()) : std::nullopt;
    const QList<int> replaced{j};
    co_await make(sheet, redated(sheet->base().columns.at(j), from), j, replaced,
                  QStringLiteral("Change Date Format"));
    co_await note(QStringLiteral("joined written as 31 Dec 2026"), sheet);
}

// The text tidy, split, join and date tools on the "name" and "joined" columns; false when the
// table has no column "name".
QCoro::Task<bool> tools(QPointer<Sheet> sheet)
{
    const QString name = QStringLiteral("name");
    const std::optional<int> found = sheet ? column(*sheet, name) : std::nullopt;
    if (!found)
        co_return false;
    auto tidied = tidying(sheet, *found);
    if (!co_await std::move(tidied))
        co_return false;
    auto split = splittingAndJoining(sheet, name, *found);
    if (!co_await std::move(split))
        co_return false;
    co_await redating(sheet);
    co_return bool(sheet);
}

// Another program adding rows to the saved file, with and without an unsaved edit, and the
// Reload that takes them in.
QCoro::Task<void> changedOutside(QPointer<Sheet> sheet, QString url)
{
    sheet->setSorts({Sort{QStringLiteral("id"), false}});
    co_await rest(0.35);
    if (!sheet)
        co_return;
    append(url, outsideRow);
    co_await watched(sheet);
    co_await note(QStringLiteral("a row added by another app, sort kept"), sheet);
    click(1, 0);
    co_await paste(sheet, QStringLiteral("mine"));
    append(url, laterRow);
    co_await watched(sheet);
    if (!sheet)
        co_return;
    tell(QStringLiteral("changed under an edit: asks ") + Results::word(sheet->changedOnDisk()));
    co_await note(QStringLiteral("still mine"), sheet);
    if (!sheet)
        co_return;
    auto reloading = AppModel::shared().reload(sheet);
    co_await std::move(reloading);
    if (!sheet)
        co_return;
    tell(QStringLiteral("after Reload: asks ") + Results::word(sheet->changedOnDisk()));
    co_await note(QStringLiteral("read again"), sheet);
    addLine(QStringLiteral("-- done"));
}

// Saving, and another program changing the file, with and without an unsaved edit.
QCoro::Task<void> files(QPointer<Sheet> sheet)
{
    const std::optional<Sheet::Saving> saving = sheet->savingKind();
    const QString url = sheet->url().value_or(QString());
    if (saving == Sheet::Saving::workbook)
        sheet->setCopy(QFileInfo(url).dir().filePath(QStringLiteral("saved.xlsx")));
    auto writing = sheet->save({});
    const bool saved = co_await std::move(writing);
    co_await note(QStringLiteral("saved ") + Results::word(saved), sheet);
    if (!sheet)
        co_return;
    if (saving == Sheet::Saving::delimited || sheet->isJSON()) {
        if (const std::optional<QString> text = url.isEmpty() ? std::nullopt : utf8(url)) {
            addLine(QStringLiteral("-- the file:"));
            addLine(*text);
        }
    }
    if (saving != Sheet::Saving::delimited || !utf8(url)) {
        addLine(QStringLiteral("-- done"));
        co_return;
    }
    co_await changedOutside(sheet, url);
}

} // namespace

QCoro::Task<void> run(QPointer<Sheet> given, QString log)
{
    setPath(log);
    auto choosing = subject(given);
    const QPointer<Sheet> sheet = co_await std::move(choosing);
    if (!sheet)
        co_return;
    setLines({});
    co_await activate();
    co_await note(QStringLiteral("opened"), sheet);
    if (!sheet)
        co_return;
    co_await cells(sheet);
    if (!sheet)
        co_return;
    co_await views(sheet);
    auto tooling = tools(sheet);
    if (!co_await std::move(tooling) || !sheet)
        co_return;
    co_await files(sheet);
}

} // namespace WorkCheck
