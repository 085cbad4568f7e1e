#pragma once

#include "Base/Cell.h"
#include "Base/ColumnInfo.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>
#include <type_traits>
#include <variant>

// How the text of one cell is shown for its column: the display form that the grid and the
// row inspector draw. Pure rules over the text and the column's type; nothing is drawn here.
struct ValueDisplay {
    // How a label is coloured; the grid maps each tone, and each hue number, to a colour.
    struct Tone {
        enum class Kind { hue, good, bad, waiting, quiet };
        Kind kind = Kind::hue;
        int hue = 0; // 0 to 96; meaningful for Kind::hue only, else 0

        static Tone ofHue(int number) { return {Kind::hue, number}; }
        friend bool operator==(const Tone &, const Tone &) = default;
    };

    // What a piece of a nested value's text is, for colouring.
    enum class Piece { name, value, mark };
    struct Fragment {
        QString text;
        Piece kind = Piece::value;
        friend bool operator==(const Fragment &, const Fragment &) = default;
    };

    // The forms, in the order of Kind.
    struct Boolean {
        bool value = false;
        friend bool operator==(const Boolean &, const Boolean &) = default;
    };
    struct Label {
        QString text;
        Tone tone;
        friend bool operator==(const Label &, const Label &) = default;
    };
    // A number; rest is a trailing ".0" kept apart from main, or empty.
    struct Number {
        QString main;
        QString rest;
        friend bool operator==(const Number &, const Number &) = default;
    };
    // A timestamp: main is the date, rest the time with the space ahead of it.
    struct Moment {
        QString main;
        QString rest;
        friend bool operator==(const Moment &, const Moment &) = default;
    };
    struct Structured {
        QString text;
        friend bool operator==(const Structured &, const Structured &) = default;
    };
    struct Link {
        QString text;
        friend bool operator==(const Link &, const Link &) = default;
    };
    struct Text {
        QString text;
        friend bool operator==(const Text &, const Text &) = default;
    };
    struct Empty {
        friend bool operator==(const Empty &, const Empty &) = default;
    };

    enum class Kind { boolean, label, number, moment, structured, link, text, empty };
    using Form = std::variant<Boolean, Label, Number, Moment, Structured, Link, Text, Empty>;

    Form form = Empty{};

    ValueDisplay() = default;
    template <typename Case, typename = std::enable_if_t<std::is_constructible_v<Form, Case>>>
    ValueDisplay(Case value)
        : form(std::move(value))
    {
    }

    Kind kind() const { return Kind(form.index()); }
    template <typename Case> const Case *as() const { return std::get_if<Case>(&form); }
    friend bool operator==(const ValueDisplay &, const ValueDisplay &) = default;

    // One distinct value of a column and how often a sample held it.
    struct Count {
        QString value;
        qint64 count = 0;
    };

    // Whether numbers are shown with digit grouping; the application copies its setting here.
    static inline std::atomic<bool> groupsDigits{true};

    // The display form of a cell. labels, when given (even empty), is the column's label map.
    static ValueDisplay of(const Cell &value, const ColumnInfo &column,
                           const QHash<QString, int> *labels = nullptr);
    // A map from each value to its slot when the sampled values look like a small set of
    // labels; none otherwise.
    static std::optional<QHash<QString, int>> labels(const QList<Count> &from, qint64 sampled);
    // The text of a nested value split into pieces for colouring; joined they give the text.
    static QList<Fragment> pieces(QStringView text);
    // Whether a column's numbers are codes or identifiers rather than quantities.
    static bool isIdentifier(const ColumnInfo &column);

private:
    // The steps of of(): a number, a column's label, and any other text.
    static ValueDisplay number(const QString &value, const ColumnInfo &column);
    static ValueDisplay label(const QString &value, const QHash<QString, int> &labels);
    static ValueDisplay text(const QString &value);
    static QString grouped(const QString &number);
    static QString oneLine(QStringView text);
    static Tone tone(const QString &of, std::optional<int> slot);
};
