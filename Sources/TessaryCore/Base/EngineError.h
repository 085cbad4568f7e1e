#pragma once

#include <QString>

#include <exception>

// The one error the data engine throws: a user-facing sentence, or DuckDB's own error text.
struct EngineError final : std::exception {
    explicit EngineError(QString message)
        : message(std::move(message))
        , m_utf8(this->message.toUtf8())
    {
    }

    const char *what() const noexcept override { return m_utf8.constData(); }

    QString message;

private:
    QByteArray m_utf8;
};
