#pragma once

#include "EditSupport.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Sheet/UndoManager.h"
#include "TestFiles.h"

#include <QCoro/QCoroSignal>

// Waits until a sheet has no queued undo or redo work and no refresh in flight.
inline void settle(Sheet &sheet)
{
    QPointer<Sheet> guard(&sheet);
    auto waiting = [](QPointer<Sheet> s) -> QCoro::Task<void> {
        for (;;) {
            QFuture<void> queued = s->queued();
            co_await queued;
            if (!s->busy() && s->queued().isFinished())
                co_return;
            if (s->busy())
                co_await qCoro(s.data(), &Sheet::busyChanged);
        }
    };
    await(waiting(guard));
}

// A sheet over a fixture read into its own table, with an undo manager of its own.
struct OpenSheet {
    Engine &engine;
    QString table;
    std::unique_ptr<UndoManager> undo = std::make_unique<UndoManager>();
    std::unique_ptr<Sheet> sheet;

    OpenSheet(Engine &e, const QString &path, const QString &name)
        : engine(e)
        , table(name)
    {
        const Relation relation = await(engine.importFile(path, name, ReadOptions()));
        sheet = std::make_unique<Sheet>(Sheet::Setup{.kind = Sheet::Kind::file,
                                                     .title = QFileInfo(path).fileName(),
                                                     .url = path,
                                                     .base = relation,
                                                     .engine = engine});
        sheet->setUndoManager(undo.get());
        settle(*sheet);
    }

    // A sheet over a table made by a SELECT, as if read from a delimited file at path.
    OpenSheet(Engine &e, const QString &name, const QString &select, const QString &path)
        : engine(e)
        , table(name)
    {
        const Relation relation = await(engine.run([name, select](Connection &c) {
            c.execute(QStringLiteral("CREATE OR REPLACE TABLE %1 AS %2")
                          .arg(Engine::quote(name), select));
            return Engine::describe(name, c);
        }));
        sheet = std::make_unique<Sheet>(Sheet::Setup{.kind = Sheet::Kind::file,
                                                     .title = QFileInfo(path).fileName(),
                                                     .url = path,
                                                     .base = relation,
                                                     .engine = engine});
        sheet->setUndoManager(undo.get());
        settle(*sheet);
    }

    Sheet *operator->() const { return sheet.get(); }

    EditFixture fix() { return EditFixture{engine}; }

    // One column of the base table in row order, NULL as "∅".
    QStringList column(const QString &name)
    {
        return fix().column(QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM %2 ORDER BY rowid")
                                .arg(Engine::quote(name), Engine::quote(table)));
    }

    // The shown rows' first cells, through the sheet's own paging.
    QStringList shownColumn(int index)
    {
        QStringList values;
        for (const Row &row : await(sheet->page(0, 1000)))
            values.append(row.at(size_t(index)).value_or(QStringLiteral("∅")));
        return values;
    }

    // Empty when rowids are dense and the origin table, once made, keeps step with the table.
    QString broken()
    {
        EditFixture f = fix();
        const bool hasOrigin = !f.rows(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                                      "WHERE table_name = ") +
                                       Engine::literal(sheet->originTable()))
                                    .empty();
        if (!hasOrigin)
            await(engine.run([o = sheet->originTable(), t = table](Connection &c) {
                c.execute(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT rowid AS id FROM %2")
                              .arg(Engine::quote(o + QStringLiteral("_check")), Engine::quote(t)));
            }));
        const QString origin =
            hasOrigin ? sheet->originTable() : sheet->originTable() + QStringLiteral("_check");
        const QString problem = f.broken(table, origin);
        if (!hasOrigin)
            await(engine.drop(origin));
        return problem;
    }
};
