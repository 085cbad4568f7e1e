#include "TestFiles.h"
#include "TestRegistry.h"

#include "Platform/ScratchFile.h"
#include <QtTest>

#include <QDir>

#include <stdexcept>

class ScratchFileTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A plainly named link to a person's file goes on every way out; the file it leads to stays.
    void removesALinkNeverItsFile()
    {
        QTemporaryDir dir;
        const QString file = writeFile(dir, QStringLiteral("data[1].csv"), "a\n1\n");
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        QVERIFY(QFile::link(file, link));
        try {
            const Platform::ScratchFile scratch(link);
            throw std::runtime_error("the operation failed");
        } catch (const std::runtime_error &) {
        }
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo::exists(file));
    }

    // A holder given another file removes the one it held; one moved from holds nothing.
    void movesHandOverTheFile()
    {
        QTemporaryDir dir;
        const QString first = writeFile(dir, QStringLiteral("first.csv"), "x");
        const QString second = writeFile(dir, QStringLiteral("second.csv"), "y");
        {
            Platform::ScratchFile scratch(first);
            scratch = Platform::ScratchFile(second);
            QVERIFY(!QFileInfo::exists(first));
            QVERIFY(QFileInfo::exists(second));
            const Platform::ScratchFile taken(std::move(scratch));
            QCOMPARE(taken.path(), std::optional<QString>(second));
        }
        QVERIFY(!QFileInfo::exists(second));
    }

    // A file the operation never made, or renamed away, is no failure to report.
    void aFileNeverMadeIsNoFailure()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QTemporaryDir dir;
        {
            const Platform::ScratchFile never(dir.filePath(QStringLiteral("never.csv")));
        }
        {
            const Platform::ScratchFile none(std::nullopt);
        }
    }

    // A file that can't be removed is logged, not thrown.
    void aFailedRemovalIsLogged()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("kept")));
        const QString inside = writeFile(dir, QStringLiteral("kept/file.csv"), "z");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("couldn't remove")));
        {
            const Platform::ScratchFile folder(dir.filePath(QStringLiteral("kept")));
        }
        QVERIFY(QFileInfo::exists(inside));
    }
};

TESSARY_TEST(ScratchFileTests);
#include "ScratchFileTests.moc"
