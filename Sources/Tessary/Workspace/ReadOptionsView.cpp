/*
 * Lets the user correct how a delimited file is read: three pickers and a text field become a
 * ReadOptions value, with which the sheet reopens its file. fill() copies the sheet's options into
 * the controls on the first show, and chosen() works the other way whenever the options are
 * needed. Each change of a control, and four of the sheet's signals, run reconcile(), which
 * derives what is shown and enabled from the controls, the sheet and m_reading. The read itself is
 * a static coroutine with guarded pointers, so the dialog may be destroyed while it runs.
 */
#include "Workspace/ReadOptionsView.h"

#include "Icons/RoleGlyphs.h"
#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Views/Shade.h"
#include "Views/ToolHeading.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace {

// These tags are item data beside the translated titles, so comparisons don't depend on the
// language. The first two are markers, not delimiters, and chosen() keeps both out of the options
// it returns.
const QString automatic = QStringLiteral("auto");
const QString otherTag = QStringLiteral("other");
const QString utf8 = QStringLiteral("utf-8");

QComboBox *picker(const QString &name, int width, const QFont &font, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setAccessibleName(name);
    box->setFixedWidth(width);
    box->setFont(font);
    return box;
}

// findData() answers -1 for a tag the box doesn't hold, and the 0 then selects the first entry:
// Automatic for delimiter and header, UTF-8 for the encoding. Those entries must stay first in
// their lists.
void choose(QComboBox *box, const QString &tag)
{
    box->setCurrentIndex(std::max(0, box->findData(tag)));
}

} // namespace

const QList<ReadOptionsView::Delimiter> &ReadOptionsView::delimiters()
{
    static const QList<Delimiter> list = {
        //: Reading options: Tessary guesses the delimiter
        {automatic, tr("Automatic")},
        //: Delimiter choice; keep the two spaces and the comma
        {QStringLiteral(","), tr("Comma  ,")},
        //: Delimiter choice: the tab character
        {QStringLiteral("\t"), tr("Tab")},
        //: Delimiter choice; keep the two spaces and the semicolon
        {QStringLiteral(";"), tr("Semicolon  ;")},
        //: Delimiter choice; keep the two spaces and the bar
        {QStringLiteral("|"), tr("Pipe  |")},
        //: Delimiter choice: the space character
        {QStringLiteral(" "), tr("Space")},
        //: Delimiter choice: type a character
        {otherTag, tr("Other…")},
    };
    return list;
}

// follow() comes after the two add methods because it connects to controls they create, and
// because adding a picker's first item selects it: connected earlier, that would run reconcile()
// before the note and buttons exist.
ReadOptionsView::ReadOptionsView(Sheet *sheet, QWidget *parent)
    : ToolDialog(Role::readingOptions(), tr("Reading Options"), 3, parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("readOptionsView"));
    addPickers(AppFont::interface(AppFont::TextStyle::callout));
    addNoteAndButtons();
    follow(sheet);
    reconcile();
}

void ReadOptionsView::addPickers(const QFont &callout)
{
    auto *separated = new QHBoxLayout;
    separated->setContentsMargins(0, 0, 0, 0);
    separated->setSpacing(8);
    m_delimiterPicker = picker(tr("Delimiter"), 150, callout, this);
    for (const Delimiter &entry : delimiters())
        m_delimiterPicker->addItem(entry.title, entry.tag);
    m_otherField = new QLineEdit(this);
    m_otherField->setPlaceholderText(tr("One character"));
    m_otherField->setFixedWidth(100);
    m_otherField->setFont(callout);
    separated->addWidget(m_delimiterPicker);
    separated->addWidget(m_otherField);
    separated->addStretch(1);
    addRow(tr("Values are separated by"), separated);

    m_headerPicker = picker(tr("Header"), 190, callout, this);
    m_headerPicker->addItem(tr("Automatic"), automatic);
    m_headerPicker->addItem(tr("Names the columns"), QStringLiteral("yes"));
    m_headerPicker->addItem(tr("Is a row of values"), QStringLiteral("no"));
    addRow(tr("The first line"), m_headerPicker);

    m_encodingPicker = picker(tr("Encoding"), 220, callout, this);
    m_encodingPicker->addItem(tr("Unicode (UTF-8)"), utf8);
    for (const ReadOptions::Encoding &entry : ReadOptions::encodings())
        m_encodingPicker->addItem(entry.title, entry.name);
    addRow(tr("Text encoding"), m_encodingPicker);
}

void ReadOptionsView::addNoteAndButtons()
{
    body()->addSpacing(14);
    m_note = text(QString(), true);
    m_note->setWordWrap(true);
    body()->addWidget(m_note);

    body()->addSpacing(18);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    m_guess = new QPushButton(tr("Use the Guess"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_read = new QPushButton(tr("Read Again"), this);
    // Return always means Read Again, whichever button holds the focus.
    for (QPushButton *button : {m_guess, m_cancel})
        button->setAutoDefault(false);
    m_read->setDefault(true);
    buttons->addWidget(m_guess);
    buttons->addStretch(1);
    buttons->addWidget(spinner());
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_read);
    body()->addLayout(buttons);

    errorLine()->setObjectName(QStringLiteral("readOptionsError"));
    body()->addWidget(errorLine());
}

void ReadOptionsView::follow(Sheet *sheet)
{
    // currentIndexChanged also fires when code moves a picker, so fill() and useTheGuess() refresh
    // the dialog by the same path as the user. activated fires for the user's choice alone, which
    // keeps those two from moving the focus.
    connect(m_delimiterPicker, &QComboBox::currentIndexChanged, this, &ReadOptionsView::reconcile);
    // Choosing Other… is choosing to type one.
    connect(m_delimiterPicker, &QComboBox::activated, this, [this] {
        if (delimiter() == otherTag)
            m_otherField->setFocus(Qt::OtherFocusReason);
    });
    connect(m_headerPicker, &QComboBox::currentIndexChanged, this, &ReadOptionsView::reconcile);
    connect(m_encodingPicker, &QComboBox::currentIndexChanged, this, &ReadOptionsView::reconcile);
    // Cutting the text sets it again, which emits textChanged from inside this handler; the nested
    // run finds a single character and cuts nothing, so it ends there.
    connect(m_otherField, &QLineEdit::textChanged, this, [this] {
        keepOneCharacter();
        reconcile();
    });
    connect(m_guess, &QPushButton::clicked, this, &ReadOptionsView::useTheGuess);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_read, &QPushButton::clicked, this, &ReadOptionsView::readAgain);
    if (sheet) {
        for (auto signal : {&Sheet::titleChanged, &Sheet::changesChanged, &Sheet::isUntitledChanged,
                            &Sheet::errorChanged})
            connect(sheet, signal, this, &ReadOptionsView::reconcile);
    }
}

QString ReadOptionsView::delimiter() const
{
    return m_delimiterPicker->currentData().toString();
}

QString ReadOptionsView::other() const
{
    return m_otherField->text();
}

QString ReadOptionsView::header() const
{
    return m_headerPicker->currentData().toString();
}

QString ReadOptionsView::encoding() const
{
    return m_encodingPicker->currentData().toString();
}

bool ReadOptionsView::unsaved() const
{
    return m_sheet &&
           (!m_sheet->changes().isEmpty() || (m_sheet->isUntitled() && m_sheet->holdsRows()));
}

// Tab, Names the columns and UTF-8, for example, give a tab as delimiter, a header of true and no
// encoding. Other… with an empty field leaves the delimiter absent, as Automatic does, so
// reconcile() disables Read Again in that state.
ReadOptions ReadOptionsView::chosen() const
{
    ReadOptions options;
    const QString tag = delimiter();
    if (tag == otherTag) {
        if (!other().isEmpty())
            options.delimiter = other();
    } else if (tag != automatic) {
        options.delimiter = tag;
    }
    if (header() != automatic)
        options.header = header() == QLatin1StringView("yes");
    // UTF-8 is what an absent encoding reads as: it is never written.
    if (encoding() != utf8)
        options.encoding = encoding();
    return options;
}

void ReadOptionsView::showEvent(QShowEvent *event)
{
    if (!m_filled) {
        m_filled = true;
        fill();
    }
    QDialog::showEvent(event);
}

void ReadOptionsView::fill()
{
    if (!m_sheet)
        return;
    const ReadOptions options = m_sheet->options();
    // While this flag is up keepOneCharacter() stands aside, so a longer delimiter survives: "||"
    // isn't listed, the picker goes to Other… and the field shows both bars instead of one.
    m_filling = true;
    if (options.delimiter) {
        const QList<Delimiter> &list = delimiters();
        const bool listed = std::any_of(list.begin(), list.end(), [&](const Delimiter &entry) {
            return entry.tag == *options.delimiter;
        });
        if (listed) {
            choose(m_delimiterPicker, *options.delimiter);
        } else {
            choose(m_delimiterPicker, otherTag);
            m_otherField->setText(*options.delimiter);
        }
    }
    if (options.header)
        choose(m_headerPicker, *options.header ? QStringLiteral("yes") : QStringLiteral("no"));
    // An encoding the list doesn't name reads as UTF-8, and shows so.
    choose(m_encodingPicker, options.encoding.value_or(utf8));
    m_filling = false;
    reconcile();
}

// The first grapheme is kept, so a letter with a combining accent stays whole though it takes two
// code units. For ";x" the boundary is 1 against a size of 2, and ";" remains. An empty text has
// no boundary above 0 and is left alone.
void ReadOptionsView::keepOneCharacter()
{
    if (m_filling)
        return;
    const QString text = m_otherField->text();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype first = graphemes.toNextBoundary();
    if (first > 0 && first < text.size())
        m_otherField->setText(text.left(first));
}

void ReadOptionsView::useTheGuess()
{
    choose(m_delimiterPicker, automatic);
    choose(m_headerPicker, automatic);
    choose(m_encodingPicker, utf8);
    m_otherField->clear();
}

void ReadOptionsView::readAgain()
{
    if (!m_read->isEnabled() || !m_sheet)
        return;
    // Set before the coroutine starts: reconcile() then disables the button, so a second click
    // can't start another read. The options are handed over by value, and later changes to the
    // pickers don't reach the read under way.
    setReading(true);
    QCoro::connect(read(this, m_sheet, chosen()), this, [] {});
}

// Being static, the coroutine uses no this after the await, and the check of view catches a dialog
// deleted meanwhile. A failed read leaves the dialog open, where setReading(false) has reconcile()
// show the sheet's error if it has one.
QCoro::Task<void> ReadOptionsView::read(QPointer<ReadOptionsView> view, QPointer<Sheet> sheet,
                                        ReadOptions options)
{
    auto reading = sheet->reopen(options);
    const bool read = co_await std::move(reading);
    if (!view)
        co_return;
    view->setReading(false);
    // Closed meanwhile: the table shows the file as read, and nothing more happens here.
    if (read && view->isVisible())
        view->accept();
}

void ReadOptionsView::setReading(bool value)
{
    m_reading = value;
    reconcile();
}

void ReadOptionsView::reconcile()
{
    const bool other = delimiter() == otherTag;
    m_otherField->setVisible(other);
    spinner()->setVisible(m_reading);
    m_guess->setEnabled(!chosen().isGuess());
    // Three conditions hold at once: nothing unsaved, no read under way, and a text in the field
    // if Other… is chosen. Under another choice the field is hidden and a text left in it doesn't
    // matter.
    m_read->setEnabled(!unsaved() && !m_reading && !(other && this->other().isEmpty()));
    if (m_sheet)
        heading()->setSubtitle(m_sheet->title());
    if (unsaved()) {
        m_note->setText(
            tr("Save or undo your changes first: reading the file again would lose them."));
        Shade::follow(m_note, SystemColor::orange());
    } else {
        m_note->setText(
            tr("The file is read again from the start. These choices are remembered for it."));
        Shade::follow(m_note, SystemColor::secondaryLabel());
    }
    const std::optional<QString> error = m_sheet ? m_sheet->error() : std::nullopt;
    errorLine()->setText(error.value_or(QString()));
    errorLine()->setVisible(error.has_value());
}
