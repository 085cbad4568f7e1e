#pragma once

#include <QString>

#include <exception>

// The one error the data engine throws: a user-facing sentence, or DuckDB's own error text.
struct EngineError final : std::exception {
    explicit EngineError(QString message, QString detail = {})
        : message(std::move(message))
        , detail(std::move(detail))
        , m_utf8(this->message.toUtf8())
    {
    }

    const char *what() const noexcept override { return m_utf8.constData(); }

    QString message;
    // What DuckDB said behind a sentence of our own, for the log and a tooltip; empty when the
    // message is all there is.
    QString detail;

private:
    QByteArray m_utf8;
};
