#pragma once

#include <QFont>
#include <QList>
#include <QPalette>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>
#include <vector>

// Colours SQL: five patterns, each over the whole text, a later one painting over an earlier
// one where they meet (functions, numbers, keywords, then string literals and quoted names,
// then comments). The whole text is measured once per change; each block then takes its share.
class SQLHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // What a run of text is coloured as; later tints win over earlier ones.
    enum class Tint : quint8 { plain, function, number, keyword, string, comment };
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
        Tint tint = Tint::plain;
        friend bool operator==(const Span &, const Span &) = default;
    };

    // The patterns, compiled once per process.
    static const QRegularExpression &functions();
    static const QRegularExpression &numbers();
    static const QRegularExpression &keywords();
    static const QRegularExpression &strings();
    static const QRegularExpression &comments();
    static const QStringList &keywordWords();

    // The runs of the whole text, one after the other from its start to its end.
    static QList<Span> spans(const QString &text);

    explicit SQLHighlighter(QTextDocument *document);

    // Takes the fonts and the colours of the palette, then colours every block again.
    void colour(const QFont &base, const QFont &keyword, const QPalette &palette);
    const QTextCharFormat &format(Tint tint) const { return m_formats[static_cast<size_t>(tint)]; }

protected:
    void highlightBlock(const QString &text) override;

private:
    void measure();

    std::array<QTextCharFormat, 6> m_formats;
    QList<Span> m_spans;
    bool m_stale = true;
};
