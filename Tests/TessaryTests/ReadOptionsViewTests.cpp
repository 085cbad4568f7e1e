/*
 * Drives the real main window over files written for the test model and checks the dialog that
 * reads a file again with other options. Shown seeds the stored options for a path, opens the file
 * and can then bring up the dialog, so a test sets controls, presses Read Again and compares the
 * table's cells, its options and the stored string. Stored options have to be in place before the
 * file is opened, and the dialog is reached only after that. Reads finish asynchronously, so
 * results are waited for before they are compared. Methods ending in _data supply the rows for the
 * method of the same name.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "EngineHold.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Views/ToolHeading.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Workspace/ReadOptionsView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

// The reading options in the shown window: opened from the Edit menu over a real file, read
// again with the choices made there, what it stores for the file, the controls it fills from
// the table's options, and when its buttons may be pressed.
class ReadOptionsViewTests final : public QObject {
    Q_OBJECT

    // The window, shown and active, with one file open.
    struct Shown {
        // Declared before the window, which is built on its model: members are destroyed in
        // reverse order, so the window goes while the model still exists.
        TestModel m;
        MainWindow window{*m.model};
        QString path;
        // Null until start has opened the file, and still null if the open gives no table. Tests
        // check it before they use cells(), which dereferences it.
        Sheet *sheet = nullptr;

        // fixture: a file of fixtures/reading, copied; kept: the options stored for it first.
        explicit Shown(const QString &fixture, const QByteArray &kept = {})
        {
            // The macro has to be a string literal, because it is joined to the neighbouring
            // literal at compile time. If the fixture can't be opened, path stays empty and start
            // runs all the same.
            QFile source(QStringLiteral(TESSARY_FIXTURES "/reading/") + fixture);
            if (source.open(QIODevice::ReadOnly))
                path = m.file(fixture, source.readAll());
            start(kept);
        }
        // Takes the file's bytes directly. The third argument has no default because a call with
        // two arguments goes to the constructor above, where the second one means stored options;
        // tests with nothing stored pass {} to land here.
        Shown(const QString &name, const QByteArray &bytes, const QByteArray &kept)
        {
            path = m.file(name, bytes);
            start(kept);
        }
        void start(const QByteArray &kept)
        {
            // Written before openFile, so that the first read already finds the options. Empty
            // bytes write nothing, which leaves stored() at nullopt unless something else sets the
            // key.
            if (!kept.isEmpty())
                Defaults::standard().setValue(key(), QString::fromUtf8(kept));
            window.show();
            // Tests send keys to QApplication::focusWidget(), which is null while no window of the
            // application is active. The result of the wait is discarded, so running out of time
            // does not fail a test here.
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            auto opening = m->openFile(path, true, false);
            sheet = await(std::move(opening));
        }
        // The options are stored under the full path, so two files with the same name in different
        // folders keep separate ones. Seeding and reading back both use this key.
        QString key() const { return QStringLiteral("readOptions:") + path; }
        // Keeps a missing key apart from a stored empty string: the first gives nullopt, the
        // second an optional holding an empty text.
        std::optional<QString> stored() const
        {
            const QVariant value = Defaults::standard().value(key());
            return value.isValid() ? std::optional(value.toString()) : std::nullopt;
        }
        // Edit › Reading Options…, as the person chooses it.
        ReadOptionsView *openView()
        {
            QAction *item = window.menus()->action(u"action:readOptions");
            if (!item)
                return nullptr;
            // The menus settle on the table a moment after it opens.
            until([&] { return item->isEnabled(); });
            // Asked again after the wait, as the item may still be disabled. Triggering a disabled
            // action does nothing, so null is returned and the caller's check fails at the right
            // place.
            if (!item->isEnabled())
                return nullptr;
            // The view is fetched straight after this call, so the dialog has to be open when
            // trigger returns and may not block here until it is closed.
            item->trigger();
            ReadOptionsView *view = window.readOptionsView();
            if (view)
                (void)QTest::qWaitForWindowExposed(view);
            return view;
        }
        // The first column's cells, in order.
        QStringList cells() const
        {
            // The name is taken at each call, so after a second read the query goes to the table
            // the sheet has then. The lambda captures it by value and never touches the sheet from
            // the engine's side.
            const QString table = sheet->base().name;
            return await(m->engine()->run([table](Connection &c) {
                QStringList found;
                // A null first cell becomes an empty string, so each row still adds one entry and
                // the positions match the rows.
                for (const Row &row : c.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                                 .arg(Engine::quote(table))))
                    found.append(row.at(0).value_or(QString()));
                return found;
            }));
        }
    };

    // Typed one code point at a time, as a keyboard or an input method sends them.
    static void type(QWidget *widget, const QString &text)
    {
        // Going by code points keeps a surrogate pair in one event. The Swiss flag is two code
        // points in four UTF-16 units, so it arrives as two presses and the field holds half a
        // flag in between.
        for (const char32_t point : text.toUcs4()) {
            const QString piece = QString::fromUcs4(&point, 1);
            // The key code says nothing, so only the text carries the input. sendEvent delivers at
            // once and takes no ownership, which is why both events can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, piece);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, piece);
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    // Selects by the tag stored with the item, not by the label shown. A missing tag records a
    // failure and leaves the picker as it was, but the return only leaves this helper: the calling
    // test runs on.
    static void choose(QComboBox *picker, const QString &tag)
    {
        const int at = picker->findData(tag);
        QVERIFY2(at >= 0, qPrintable(tag));
        picker->setCurrentIndex(at);
    }

private Q_SLOTS:
    // Runs before each data row, so that nothing formatted or parsed with the default locale
    // depends on the machine. cleanup puts the system's locale back afterwards.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Each fixture read again with the choice that matches how it was made, from what the
    // dialog first shows: the options the file was last read with, or the engine's guess.
    void readAgainWithTheMatchingChoice_data()
    {
        // The two shown columns are labels expected before anything is changed. delimiter and
        // encoding are tags handed to choose, other is typed when it isn't empty, and stored is
        // the exact string expected at the end.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("kept"); // what was stored before it was opened
        QTest::addColumn<QString>("shownDelimiter");
        QTest::addColumn<QString>("shownEncoding");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("stored");
        // Starts from a wrong stored comma, which the dialog must show. Choosing ; and utf-8
        // leaves only the delimiter in the stored string, since UTF-8 is the default and is left
        // out.
        QTest::newRow("semicolon")
            << "semicolon.csv" << QByteArray("{\"delimiter\":\",\"}") << "Comma  ,"
            << "Unicode (UTF-8)"
            << ";"
            << ""
            << "utf-8"
            << "{\"delimiter\":\";\"}";
        // The tag other only opens the field. What gets stored is the typed #, not the tag.
        QTest::newRow("hash") << "hash.csv" << QByteArray() << "Automatic"
                              << "Unicode (UTF-8)"
                              << "other"
                              << "#"
                              << "utf-8"
                              << "{\"delimiter\":\"#\"}";
        // Bytes that aren't UTF-8 open as Windows-1252, the likeliest guess, until chosen.
        QTest::newRow("latin-1") << "latin1.csv" << QByteArray() << "Automatic"
                                 << "Western (Windows-1252)"
                                 << "auto"
                                 << ""
                                 << "latin-1"
                                 << "{\"encoding\":\"latin-1\"}";
        // The picker already shows this encoding as the fallback, and picking it changes nothing
        // on screen. It must still be stored, which turns a guess into a choice remembered for the
        // file.
        QTest::newRow("windows-1252") << "windows1252.csv" << QByteArray() << "Automatic"
                                      << "Western (Windows-1252)"
                                      << "auto"
                                      << ""
                                      << "windows-1252"
                                      << "{\"encoding\":\"windows-1252\"}";
        // Its byte order mark tells the first read what it is.
        QTest::newRow("utf-16") << "utf16.csv" << QByteArray() << "Automatic"
                                << "Unicode (UTF-16)"
                                << "auto"
                                << ""
                                << "utf-16"
                                << "{\"encoding\":\"utf-16\"}";
        // Mac OS Roman bytes read as no guess: this file was last read as Latin-1, wrongly.
        QTest::newRow("mac-roman")
            << "macroman.csv" << QByteArray("{\"encoding\":\"latin-1\"}") << "Automatic"
            << "Western (Latin-1)"
            << "auto"
            << ""
            << "mac-roman"
            << "{\"encoding\":\"mac-roman\"}";
    }
    void readAgainWithTheMatchingChoice()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, kept);
        QFETCH(QString, shownDelimiter);
        QFETCH(QString, shownEncoding);
        QFETCH(QString, delimiter);
        QFETCH(QString, other);
        QFETCH(QString, encoding);
        QFETCH(QString, stored);
        Shown s(fixture, kept);
        QVERIFY2(s.sheet, qPrintable(s.m->notice().value_or(QString())));
        ReadOptionsView *view = s.openView();
        QVERIFY(view);
        // The model holds the table whose dialog is open. It is the sheet here and must be null
        // again once the dialog has closed.
        QCOMPARE(s.m->settingOptions(), s.sheet);
        QVERIFY(view->isModal());
        QCOMPARE(view->heading()->subtitle()->text(), fixture);
        QCOMPARE(view->delimiterPicker()->currentText(), shownDelimiter);
        QCOMPARE(view->encodingPicker()->currentText(), shownEncoding);
        choose(view->delimiterPicker(), delimiter);
        // The field is expected to be visible only once other is chosen, so this has to follow the
        // delimiter choice.
        if (!other.isEmpty()) {
            QVERIFY(view->otherField()->isVisible());
            QTest::keyClicks(view->otherField(), other);
        }
        choose(view->encodingPicker(), encoding);
        // Sent to whatever has the focus, not to the button, so this also checks that Return
        // starts the read from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The dialog closes itself when the read has succeeded. Waiting for that first means the
        // checks below see the new table and not the one from the first read.
        QTRY_VERIFY(!s.window.readOptionsView());
        QVERIFY(!s.sheet->error());
        QCOMPARE(s.m->settingOptions(), nullptr);
        // A wrong encoding would spoil ü or è, and a wrong delimiter would change the column count
        // below. Latin-1 and Windows-1252 have the same bytes for these letters, so for those two
        // rows it is the stored string that tells the choices apart.
        QCOMPARE(s.cells(), (QStringList{"Zürich", "Genève"}));
        QCOMPARE(s.sheet->base().columns.size(), 2);
        QCOMPARE(s.sheet->base().columns.at(0).name, QStringLiteral("city"));
        QCOMPARE(s.stored(), std::optional(stored));
    }

    // With all three automatic the file's stored options go, and the file is read as opening
    // reads it: bytes that aren't UTF-8 take the same fallback.
    void theGuessRemovesTheStoredOptions_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QString>("shownDelimiter");
        QTest::addColumn<QString>("encoding"); // the table's once read again; empty: none
        QTest::newRow("semicolons")
            << "semicolon.csv" << QByteArray("{\"delimiter\":\";\",\"header\":true}")
            << "Semicolon  ;"
            << "";
        QTest::newRow("Windows-1252 bytes")
            << "windows1252.csv" << QByteArray("{\"delimiter\":\",\"}") << "Comma  ,"
            << "windows-1252";
    }
    void theGuessRemovesTheStoredOptions()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, kept);
        QFETCH(QString, shownDelimiter);
        QFETCH(QString, encoding);
        Shown s(fixture, kept);
        QVERIFY2(s.sheet, qPrintable(s.m->notice().value_or(QString())));
        ReadOptionsView *view = s.openView();
        QVERIFY(view);
        QCOMPARE(view->delimiterPicker()->currentText(), shownDelimiter);
        QVERIFY(view->guessButton()->isEnabled());
        view->guessButton()->click();
        // The button is enabled only while some choice differs from automatic, so pressing it
        // disables it.
        QVERIFY(!view->guessButton()->isEnabled());
        QVERIFY(view->chosen().isGuess());
        // Nothing is read before Read Again.
        QVERIFY(s.stored());
        view->readButton()->click();
        QTRY_VERIFY(!s.window.readOptionsView());
        QVERIFY2(!s.sheet->error(), qPrintable(s.sheet->error().value_or(QString())));
        QCOMPARE(s.stored(), std::nullopt);
        // The table's options and the stored ones part here. For the Windows-1252 bytes the table
        // records the fallback it was read with, while nothing is stored, so the next opening
        // guesses afresh.
        QCOMPARE(s.sheet->options().encoding,
                 encoding.isEmpty() ? std::nullopt : std::optional(encoding));
        QVERIFY(!s.sheet->options().delimiter && !s.sheet->options().header);
        QCOMPARE(s.cells(), (QStringList{"Zürich", "Genève"}));
    }

    // What the controls show for the options the file was last read with.
    void fillsFromTheStoredOptions_data()
    {
        // The other columns are the texts the controls should show, not tags. Each row changes at
        // most one option, so the controls for the remaining two must stay at their defaults.
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("nothing kept") << QByteArray() << "Automatic"
                                      << ""
                                      << "Automatic"
                                      << "Unicode (UTF-8)";
        QTest::newRow("semicolon") << QByteArray("{\"delimiter\":\";\"}") << "Semicolon  ;"
                                   << ""
                                   << "Automatic"
                                   << "Unicode (UTF-8)";
        // The C++ literal holds a backslash and a t, which JSON reads as a tab character. A raw
        // tab inside a JSON string would not be valid.
        QTest::newRow("tab") << QByteArray("{\"delimiter\":\"\\t\"}") << "Tab"
                             << ""
                             << "Automatic"
                             << "Unicode (UTF-8)";
        // A stored delimiter without an entry of its own in the picker selects Other… and fills
        // the field with it.
        QTest::newRow("hash") << QByteArray("{\"delimiter\":\"#\"}") << "Other…"
                              << "#"
                              << "Automatic"
                              << "Unicode (UTF-8)";
        // Only what is typed is cut to one character, not what was kept.
        QTest::newRow("two characters kept") << QByteArray("{\"delimiter\":\"::\"}") << "Other…"
                                             << "::"
                                             << "Automatic"
                                             << "Unicode (UTF-8)";
        QTest::newRow("header false") << QByteArray("{\"header\":false}") << "Automatic"
                                      << ""
                                      << "Is a row of values"
                                      << "Unicode (UTF-8)";
        QTest::newRow("header true") << QByteArray("{\"header\":true}") << "Automatic"
                                     << ""
                                     << "Names the columns"
                                     << "Unicode (UTF-8)";
        QTest::newRow("latin-1") << QByteArray("{\"encoding\":\"latin-1\"}") << "Automatic"
                                 << ""
                                 << "Automatic"
                                 << "Western (Latin-1)";
        QTest::newRow("mac-roman") << QByteArray("{\"encoding\":\"mac-roman\"}") << "Automatic"
                                   << ""
                                   << "Automatic"
                                   << "Western (Mac OS Roman)";
        // An unknown name falls back to UTF-8 and is dropped from the choices. The dialog then
        // counts as all automatic: chosen().encoding is nullopt and the guess button is disabled,
        // although something was stored.
        QTest::newRow("an encoding not offered")
            << QByteArray("{\"encoding\":\"klingon\"}") << "Automatic"
            << ""
            << "Automatic"
            << "Unicode (UTF-8)";
    }
    void fillsFromTheStoredOptions()
    {
        QFETCH(QByteArray, kept);
        QFETCH(QString, delimiter);
        QFETCH(QString, other);
        QFETCH(QString, header);
        QFETCH(QString, encoding);
        Shown s(QStringLiteral("t.csv"), "a,b\n1,2\n", kept);
        QVERIFY(s.sheet);
        ReadOptionsView *view = s.openView();
        QVERIFY(view);
        QCOMPARE(view->delimiterPicker()->currentText(), delimiter);
        QCOMPARE(view->otherField()->isVisible(), delimiter == QStringLiteral("Other…"));
        QCOMPARE(view->otherField()->text(), other);
        QCOMPARE(view->headerPicker()->currentText(), header);
        QCOMPARE(view->encodingPicker()->currentText(), encoding);
        // What is shown is what would be read with; UTF-8 is never written.
        QVERIFY(!view->chosen().encoding || *view->chosen().encoding != QStringLiteral("utf-8"));
        if (encoding == QStringLiteral("Unicode (UTF-8)"))
            QCOMPARE(view->chosen().encoding, std::nullopt);
        // Worked out from the expected labels instead of asking the view. UTF-8 counts as
        // automatic because it is what chosen() leaves empty.
        const bool automatic = delimiter == QStringLiteral("Automatic") &&
                               header == QStringLiteral("Automatic") &&
                               encoding == QStringLiteral("Unicode (UTF-8)");
        QCOMPARE(view->guessButton()->isEnabled(), !automatic);
        // Later changes of the table's options leave the controls as they were filled.
        s.sheet->setOptions(ReadOptions{QStringLiteral("|"), true, QStringLiteral("utf-16")});
        QCOMPARE(view->delimiterPicker()->currentText(), delimiter);
        QCOMPARE(view->headerPicker()->currentText(), header);
        QCOMPARE(view->encodingPicker()->currentText(), encoding);
    }

    // The typed delimiter keeps one character as the person sees one.
    void otherKeepsOneCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one") << "#"
                             << "#";
        QTest::newRow("a second is no use") << "#x"
                                            << "#";
        // Two code points that form one visible character. Cutting after the first code point, or
        // after one UTF-16 unit, would fail this row.
        QTest::newRow("a flag is one") << "🇨🇭"
                                       << "🇨🇭";
        // U+0301 is a combining accent and joins the e before it. The field must therefore accept
        // a second code point here, yet drop the x that follows; the row above drops its second
        // code point because x starts a new character.
        QTest::newRow("a letter and its accent") << "e\u0301x"
                                                 << "e\u0301";
    }
    void otherKeepsOneCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Shown s(QStringLiteral("t.csv"), "a,b\n1,2\n", {});
        ReadOptionsView *view = s.openView();
        QVERIFY(view);
        // Other… is the last choice; choosing it puts the keys in its field.
        view->delimiterPicker()->setFocus(Qt::OtherFocusReason);
        // End moves the picker to its last entry, so this relies on Other… staying last. Adding an
        // entry after it would fail the next check.
        QTest::keyClick(view->delimiterPicker(), Qt::Key_End);
        QCOMPARE(view->delimiter(), QStringLiteral("other"));
        QVERIFY(view->otherField()->isVisible());
        QCOMPARE(QApplication::focusWidget(), view->otherField());
        QCOMPARE(view->otherField()->placeholderText(), QStringLiteral("One character"));
        // Other… with nothing typed gives no delimiter to read with, so the button waits for the
        // first character.
        QVERIFY(!view->readButton()->isEnabled());
        type(QApplication::focusWidget(), typed);
        QCOMPARE(view->otherField()->text(), kept);
        QVERIFY(view->readButton()->isEnabled());
        QCOMPARE(view->chosen().delimiter, std::optional(kept));
        // Pasted at once, a longer text keeps its first character too.
        view->otherField()->clear();
        QVERIFY(!view->readButton()->isEnabled());
        // The same value Automatic gives. The options alone can't tell an empty Other… from a
        // guess, so the disabled button is what keeps it from being read as one.
        QCOMPARE(view->chosen().delimiter, std::nullopt);
        // A single insertion, unlike the separate keys above. For the first row the field receives
        // #yz in one change and must end with #.
        view->otherField()->insert(typed + QStringLiteral("yz"));
        QCOMPARE(view->otherField()->text(), kept);
    }

    // When Read Again can be pressed, and what the note says.
    void buttonStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("an unsaved cell edit") << "edit" << true;
        QTest::newRow("an untitled table with rows") << "untitled" << true;
        QTest::newRow("an empty Other…") << "empty other" << false;
        QTest::newRow("a read under way") << "reading" << false;
    }
    void buttonStates()
    {
        QFETCH(QString, state);
        QFETCH(bool, unsaved);
        const QString saveFirst =
            QStringLiteral("Save or undo your changes first: reading the file again would lose "
                           "them.");
        const QString fromTheStart = QStringLiteral(
            "The file is read again from the start. These choices are remembered for it.");
        // Every state starts from the same open file with nothing stored. The branches below bring
        // about the two unsaved states before the dialog is opened, the other two afterwards.
        Shown s(QStringLiteral("semicolon.csv"));
        QVERIFY(s.sheet);
        if (state == QStringLiteral("edit")) {
            await(s.sheet->edit(0, 1, QStringLiteral("5")));
            QCOMPARE(s.sheet->changes().size(), 1);
        } else if (state == QStringLiteral("untitled")) {
            // Put on the clipboard before the new table is started. The table that comes of it
            // must be untitled and hold rows, since that is the state this row is about.
            s.m.dialogs.clipboard = QStringLiteral("a\tb\n1\tx\n2\ty\n");
            s.m->startNewTable(true);
            await(s.m->createTable(*s.m->newTable()));
            // The file's sheet is current until the new table takes over, so the wait is for a
            // different one. s.sheet is then pointed at it for the checks that follow.
            QTRY_VERIFY(s.m->current() && s.m->current() != s.sheet);
            s.sheet = s.m->current();
            QVERIFY(s.sheet->isUntitled() && s.sheet->holdsRows());
        }
        ReadOptionsView *view = s.openView();
        QVERIFY(view);
        QCOMPARE(view->note()->text(), unsaved ? saveFirst : fromTheStart);
        // The expected colour is resolved against the dialog's own palette, so the comparison
        // holds in light and dark appearance alike.
        QCOMPARE(view->note()->palette().color(QPalette::WindowText),
                 (unsaved ? SystemColor::orange() : SystemColor::secondaryLabel())
                     .resolve(view->palette()));
        QCOMPARE(view->readButton()->isEnabled(), !unsaved);
        QVERIFY(!view->spinner()->isVisible());
        if (unsaved) {
            // Return presses nothing while Read Again is disabled.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(s.window.readOptionsView(), view);
            QVERIFY(!view->reading());
            if (state == QStringLiteral("edit")) {
                s.window.undoManager()->undo();
                // The open dialog follows the table's changes: after the undo the button and the
                // note recover without opening it again. The button is waited for, and the note is
                // compared once it has changed.
                QTRY_VERIFY(view->readButton()->isEnabled());
                QCOMPARE(view->note()->text(), fromTheStart);
            }
        } else if (state == QStringLiteral("empty other")) {
            choose(view->delimiterPicker(), QStringLiteral("other"));
            QVERIFY(!view->readButton()->isEnabled());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(s.window.readOptionsView(), view);
            // A character that has its own entry in the picker may also be typed here. One
            // character is enough to enable the button.
            QTest::keyClicks(view->otherField(), QStringLiteral(";"));
            QVERIFY(view->readButton()->isEnabled());
        } else if (state == QStringLiteral("reading")) {
            // The engine is held until the dialog is looked at.
            EngineHold hold(*s.m->engine());
            choose(view->delimiterPicker(), QStringLiteral(";"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Checked without waiting: the dialog has to show the read from the moment Return is
            // handled.
            QVERIFY(view->reading());
            QVERIFY(view->spinner()->isVisible());
            QVERIFY(!view->readButton()->isEnabled());
            QVERIFY(view->cancelButton()->isEnabled());
            // Escape closes at once; the read goes on and lands.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // The window may have let go of the dialog already or still hold it hidden, and either
            // will do. view is not used again after this, as it may be gone.
            QVERIFY(!s.window.readOptionsView() || !s.window.readOptionsView()->isVisible());
            QCOMPARE(s.m->settingOptions(), nullptr);
            // Has to come before the checks below, since both the pending read and the query in
            // cells() need the engine.
            hold.release();
            QTRY_COMPARE(s.sheet->options().delimiter, std::optional<QString>(";"));
            QCOMPARE(s.cells(), (QStringList{"Zürich", "Genève"}));
            QCOMPARE(s.stored(), std::optional<QString>("{\"delimiter\":\";\"}"));
            QTRY_VERIFY(!s.window.readOptionsView());
        }
    }

    // A choice the file can't be read with keeps the dialog open with the reason at its foot,
    // and the file's options as they were.
    void aFailedReadStaysOpen()
    {
        // Nine bytes are no whole UTF-16 text.
        Shown s(QStringLiteral("t.csv"), "a,b\n1,22\n", {});
        QVERIFY(s.sheet);
        // A successful read would close and may delete the dialog, leaving a plain pointer
        // dangling. This one turns null instead, so the wait below ends either way and the check
        // after it tells which happened.
        QPointer<ReadOptionsView> view = s.openView();
        QVERIFY(view);
        QVERIFY(!view->errorLine()->isVisible());
        choose(view->encodingPicker(), QStringLiteral("utf-16"));
        view->readButton()->click();
        QTRY_VERIFY(!view || !view->reading());
        QVERIFY(view);
        QCOMPARE(s.window.readOptionsView(), view.data());
        // The failure is kept on the sheet, and the dialog shows that same text instead of wording
        // of its own.
        QVERIFY(s.sheet->error());
        QVERIFY(view->errorLine()->isVisible());
        QCOMPARE(view->errorLine()->text(), *s.sheet->error());
        QCOMPARE(view->errorLine()->palette().color(QPalette::WindowText),
                 SystemColor::red().resolve(view->palette()));
        QVERIFY(s.sheet->options().isGuess());
        QCOMPARE(s.stored(), std::nullopt);
        QVERIFY(view->readButton()->isEnabled());
        // The failed read must not have replaced the table: the one data row from the first read
        // is still there, with 1 in its first column.
        QCOMPARE(s.cells(), (QStringList{"1"}));
        // Cancel reads nothing and stores nothing.
        view->cancelButton()->click();
        QVERIFY(!s.window.readOptionsView());
        QCOMPARE(s.stored(), std::nullopt);
    }

    // A second table asked for closes the dialog of the first; a table closed under its
    // dialog closes it.
    void followsTheModel()
    {
        Shown s(QStringLiteral("semicolon.csv"));
        QVERIFY(s.sheet);
        auto opening = s.m->openFile(s.m.file(QStringLiteral("second.csv"), "x\n1\n"), true, false);
        Sheet *second = await(std::move(opening));
        QVERIFY(second);
        // Set on the model directly, without the menu, to show that the window opens and replaces
        // the dialog from the model's state alone.
        s.m->setSettingOptions(s.sheet);
        QPointer<ReadOptionsView> first = s.window.readOptionsView();
        QVERIFY(first);
        QCOMPARE(first->sheet(), s.sheet);
        s.m->setSettingOptions(second);
        QPointer<ReadOptionsView> next = s.window.readOptionsView();
        // The replacement is in place at once, while the first dialog may be deleted a little
        // later, which is why only its disappearance is waited for.
        QVERIFY(next && next != first);
        QCOMPARE(next->sheet(), second);
        QTRY_VERIFY(!first);
        await(s.m->close(second));
        QTRY_VERIFY(!next);
        // Closing the table must clear both ends, the window's dialog and the model's table, so
        // that neither keeps a pointer to the closed sheet.
        QCOMPARE(s.window.readOptionsView(), nullptr);
        QCOMPARE(s.m->settingOptions(), nullptr);
    }
};

// The class has Q_OBJECT but is declared in a source file, so the generated moc code has to be
// included below, after the full declaration.
TESSARY_TEST(ReadOptionsViewTests);
#include "ReadOptionsViewTests.moc"
