#include "../TessaryModelTests/ModelSupport.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"

#include <QLabel>
#include <QProcess>
#include <QStringEncoder>

// Files handed to the shown window together, as a second launch or a drop hands them: how each
// is read, and what the window says about those it couldn't open.
class HandOverTests final : public QObject {
    Q_OBJECT

    // The notice the window shows, as the person reads it.
    static QString shownNotice(const MainWindow &window)
    {
        const QWidget *notice = window.findChild<QWidget *>(QStringLiteral("notice"));
        if (!notice || !notice->isVisible())
            return {};
        // Beside the warning sign.
        const QList<QLabel *> labels = notice->findChildren<QLabel *>();
        return labels.size() == 2 ? labels.last()->text() : QString();
    }

    static Sheet *sheetNamed(const TestModel &m, const QString &title)
    {
        for (Sheet *sheet : m->sheets())
            if (sheet->title() == title)
                return sheet;
        return nullptr;
    }

    static void handOver(TestModel &m, const QStringList &paths, qsizetype opened)
    {
        m->open(paths);
        for (int round = 0; round < 6 && !(m->opening().isEmpty() && m->sheets().size() == opened);
             ++round)
            until([&] { return m->opening().isEmpty() && m->sheets().size() == opened; });
        QCOMPARE(m->sheets().size(), opened);
    }

private Q_SLOTS:
    void utf16WithAMarkReadsAsItsText_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("little-endian") << "le" << false;
        QTest::newRow("big-endian") << "be" << false;
        QTest::newRow("little-endian, gzip") << "le" << true;
    }
    // A mark at the start says UTF-16; read as Windows-1252 every other byte was a NUL.
    void utf16WithAMarkReadsAsItsText()
    {
        QFETCH(QString, order);
        QFETCH(bool, compressed);
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        const QString text = QStringLiteral("id,name,city\r\n1,Zoë,Kraków\r\n2,Ōta,東京\r\n");
        const auto encoded = [&](const QString &whole) {
            QStringEncoder encoder(order == QLatin1StringView("le") ? QStringEncoder::Utf16LE
                                                                    : QStringEncoder::Utf16BE,
                                   QStringEncoder::Flag::WriteBom);
            return QByteArray(encoder.encode(whole));
        };
        const QByteArray bytes = encoded(text);
        QVERIFY(bytes.startsWith(order == QLatin1StringView("le") ? "\xff\xfe" : "\xfe\xff"));
        QString path = m.file(QStringLiteral("people.csv"), bytes);
        if (compressed) {
            QVERIFY(QProcess::execute(QStringLiteral("gzip"), {path}) == 0);
            path += QStringLiteral(".gz");
        }
        const QString title = QFileInfo(path).fileName();
        handOver(m, {path}, 1);
        Sheet *sheet = m->current();
        QVERIFY(sheet);
        QCOMPARE(sheet->options().encoding, QStringLiteral("utf-16"));
        QStringList columns;
        for (const ColumnInfo &column : sheet->base().columns)
            columns.append(column.name);
        QCOMPARE(columns, (QStringList{QStringLiteral("id"), QStringLiteral("name"),
                                       QStringLiteral("city")}));
        const Rows rows = await(m->engine()->page(sheet->base().name, 0, 10));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][2], Cell(QStringLiteral("Kraków")));
        QCOMPARE(rows[1][1], Cell(QStringLiteral("Ōta")));
        QCOMPARE(rows[1][2], Cell(QStringLiteral("東京")));
        // The mark said the encoding: nothing was guessed, so there is nothing to tell.
        QCOMPARE(m->notice(), std::nullopt);
        QCOMPARE(shownNotice(window), QString());
        if (compressed)
            return;

        // Saved, it stays UTF-16 in its byte order with its mark, and only the edited cell
        // changed.
        await(sheet->edit(0, 1, QStringLiteral("Zoé")));
        QVERIFY(await(sheet->save({})));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray written = saved.readAll();
        QCOMPARE(written,
                 encoded(QString(text).replace(QStringLiteral("Zoë"), QStringLiteral("Zoé"))));
    }

    // One file of a hand-over failing is still said after the later files open, beside the
    // others that failed; the next hand-over says only its own.
    void aFailureStaysBesideLaterFiles()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QByteArray big = "id,name\n";
        for (int at = 0; at < 20000; ++at)
            big += QByteArray::number(at) + ",n" + QByteArray::number(at) + "\n";
        const QStringList paths = {
            m.dir.filePath(QStringLiteral("gone.csv")),
            m.file(QStringLiteral("a.csv"), "id\n1\n"),
            m.file(QStringLiteral("b.csv"), big),
            m.file(QStringLiteral("c.csv"), big),
            m.file(QStringLiteral("notes.doc"), "words"),
        };
        handOver(m, {m.file(QStringLiteral("shown.csv"), "id\n1\n")}, 1);
        handOver(m, paths, 4);
        // The last file, to be shown, failed: a file that opened is shown in its place.
        QVERIFY(sheetNamed(m, QStringLiteral("c.csv")));
        QVERIFY(m->current());
        QVERIFY2(QStringList({"a.csv", "b.csv", "c.csv"}).contains(m->current()->title()),
                 qPrintable(m->current()->title()));
        QTRY_COMPARE(window.sheetArea() ? window.sheetArea()->sheet() : nullptr, m->current());
        const QString notice = m->notice().value_or(QString());
        QVERIFY2(notice.contains(QStringLiteral("gone.csv: ")), qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("notes.doc: Tessary doesn't open .doc files.")),
                 qPrintable(notice));
        QVERIFY(!notice.contains(QStringLiteral("a.csv")));
        QTRY_COMPARE(shownNotice(window), notice);

        // Past three, the rest are counted.
        QStringList missing;
        for (const char *name : {"h.csv", "i.csv", "j.csv", "k.csv", "l.csv"})
            missing.append(m.dir.filePath(QString::fromLatin1(name)));
        missing.append(m.file(QStringLiteral("d.csv"), big));
        handOver(m, missing, 5);
        const QString later = m->notice().value_or(QString());
        QVERIFY2(!later.contains(QStringLiteral("gone.csv")), qPrintable(later));
        QCOMPARE(later.count(QStringLiteral(".csv: ")), 3);
        QVERIFY2(later.endsWith(QStringLiteral(" · 2 more")), qPrintable(later));

        // A hand-over where everything opens leaves no notice.
        handOver(m, {m.file(QStringLiteral("e.csv"), "id\n1\n")}, 6);
        QCOMPARE(m->notice(), std::nullopt);
        QTRY_COMPARE(shownNotice(window), QString());
    }
};

TESSARY_TEST(HandOverTests);
#include "HandOverTests.moc"
